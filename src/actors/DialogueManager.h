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
// next and skip. Enabling its object starts it; a hook follows 1.95 s after it ends. The panel holds one
// conversation at a time: one that starts while another is on it waits, and begins once that one has ended.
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
    // The dialogue on the panel (or about to take it), if any.
    static DialogueManager* Showing() { return showing.get(); }
    bool IsWaiting() const;
    static void Describe(TypeInfo<DialogueManager>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Starts now, or queues behind the dialogue on the panel.
    void Request();
    void Begin();
    void DisplayLine(int32_t person, const std::string& line);
    void EndDialogue();
    void ShowButtons(bool shown);
    void LeaveQueue();
    // The panel is free: the first dialogue still waiting takes it, a frame later, so that the press that
    // ended the last one does not reach it as well.
    static void PassPanelOn();
    Routine TypeLine(std::string line);
    Routine BeginNextFrame();
    int nextListener = 0, skipListener = 0;
    static inline Ref<DialogueManager> showing;
    static inline std::vector<Ref<DialogueManager>> waiting;
};

} // namespace dp
