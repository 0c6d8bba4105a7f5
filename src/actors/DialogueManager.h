#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Widgets.h"

namespace dp {

class Button;
class UI;

struct DialoguePersondData {
    std::string personName;
    Sprite personImage;
    void Describe(Fields& f);
};

struct DialoguePerson {
    std::string dialogueText;
    void Describe(Fields& f);
};

struct DialogueData {
    std::vector<DialoguePerson> persons;
    void Describe(Fields& f);
};

// Plays a conversation in the dialogue panel: the speaker's name and portrait and the line typed out, with
// next and skip. Enabling its object starts it; a hook follows 1.95 s after it ends.
class DialogueManager : public Component {
public:
    // Line k of every conversation is spoken by entry k.
    std::vector<DialoguePersondData> personsData;
    std::vector<DialogueData> dialogues;
    Ref<UI> uiManager;
    Ref<Label> dialogueText;
    Ref<Label> speakerNameText;
    Ref<Image> speakerImage;
    Ref<Button> nextButton;
    Ref<Button> skipButton;
    int32_t currentDialogueIndex = 0;
    int32_t currentPersonIndex = 0;
    bool isDialogueActive = false;
    RoutineHandle typingCoroutine;
    Hook<> onDialogueEnd;

    void StartDialogue();
    void ShowNextDialogue();
    void SkipDialogue();
    static void Describe(TypeInfo<DialogueManager>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool Begin();
    void DisplayLine(int32_t person, const std::string& line);
    void EndDialogue();
    void ShowButtons(bool shown);
    Routine TypeLine(std::string line);
    int nextListener = 0, skipListener = 0;
};

} // namespace dp
