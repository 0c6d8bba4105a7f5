#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Widgets.h"

namespace dp {

enum class EffectType : int32_t { Roll = 0, Type = 1 };

// Reveals a text on the label of its own object, typed one character at a time or rolled through random
// characters until each lands, then tells its subscribers. Paced in real time, so it runs while game time is
// stopped. Characters are whole UTF-8 characters, never parts of one.
class TextEffect : public Component {
public:
    EffectType effectType = EffectType::Roll;
    std::string targetText;
    float speed = 0.05f; // typing: least real time between two characters
    Ref<Label> uiText;
    static const std::u32string rollingChars;
    std::u32string currentText;
    std::vector<bool> charReached;
    RoutineHandle effectCoroutine;
    Hook<> OnEffectCompleted;

    void StartEffect(const std::string& _value);
    void StartTypingEffect(const std::string& _value);
    void StartRollEffect(const std::string& _value);
    static void Describe(TypeInfo<TextEffect>& t);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine TypingRoutine();
    Routine RollingRoutine();
    void Show(const std::u32string& text);
    void StopEffect();
    void Launch(Routine routine);
    std::u32string target; // targetText as characters
    uint64_t launches = 0;
};

} // namespace dp
