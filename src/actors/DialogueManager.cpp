/*
 * Runs conversations through one shared panel. A request either begins at once or joins a static
 * queue, and `showing` names the manager that holds the panel or is about to. The next button
 * steps through the lines, each typed out by a routine, until none is left or skip is pressed.
 * Ending clears the panel, hands it to the first manager in the queue that is still enabled, and
 * fires the end hook after a delay.
 */
#include "actors/DialogueManager.h"
#include <algorithm>
#include "core/UI.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controls.h"

namespace dp {
namespace {

constexpr double kLetterSeconds = 0.02; // real time: typing runs on while the game is paused
constexpr double kEndHookSeconds = 1.95;

// The bytes of one character starting at `i` of UTF-8 text.
size_t CharLength(const std::string& text, size_t i) {
    // Counts the lead byte and the continuation bytes after it, those of the form 10xxxxxx. An "é"
    // is the two bytes C3 A9, so the result is 2 and typing never shows half a character.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

void DialoguePersondData::Describe(Fields& f) {
    f("personName", personName);
    f("personImage", personImage);
}

void DialoguePerson::Describe(Fields& f) {
    f("dialogueText", dialogueText);
}

void DialogueData::Describe(Fields& f) {
    f("persons", persons);
}

void DialogueManager::OnCreate() {
    // Without a UI the widget fields stay as they were set, and the buttons get no listeners from
    // here.
    if (!uiManager) return;
    const DialogueUi& ui = uiManager->dialogueUi;
    dialogueText = ui.dialogueText;
    speakerNameText = ui.speakerNameText;
    speakerImage = ui.speakerImage;
    nextButton = ui.nextButton;
    skipButton = ui.skipButton;
    // The buttons are shared by every dialogue of the scene: they act on the one on the panel.
    if (nextButton)
        nextListener = nextButton->onClick.AddListener([this] {
            if (showing.get() == this) ShowNextDialogue();
        });
    if (skipButton)
        skipListener = skipButton->onClick.AddListener([this] {
            // The active check matters in the frame between being given the panel and beginning: a
            // press then must not end a dialogue that has not been seen.
            if (showing.get() == this && isDialogueActive) SkipDialogue();
        });
}

void DialogueManager::OnDestroy() {
    // The buttons may outlive this manager.
    if (nextButton) nextButton->onClick.RemoveListener(nextListener);
    if (skipButton) skipButton->onClick.RemoveListener(skipListener);
    // Takes this manager out of the static queue, which outlives it.
    LeaveQueue();
}

void DialogueManager::OnEnable() {
    Request();
}

void DialogueManager::OnDisable() {
    LeaveQueue();
    // Switched off before its turn came: the panel goes to the next in line.
    if (showing.get() == this && !isDialogueActive) {
        showing = {};
        PassPanelOn();
    }
}

void DialogueManager::StartDialogue() {
    Request();
}

// Called both on enabling and by StartDialogue, so it may run twice for one dialogue. If this
// manager already holds the panel, it starts over from the first line.
void DialogueManager::Request() {
    bool anyLine = false;
    for (const DialogueData& d : dialogues)
        anyLine = anyLine || !d.persons.empty();
    // A conversation with nothing to say would leave an empty panel up: refused, and the game goes on.
    if (!anyLine) {
        Log::Error("DialogueManager on " + gameObject()->Path() +
                   " has no lines to show; the dialogue does not start");
        return;
    }
    const DialogueManager* other = showing.get();
    if (!other || other == this) {
        Begin();
        return;
    }
    // Already in line: it keeps its place and is not queued twice.
    if (IsWaiting()) return;
    waiting.emplace_back(this);
    Log::Info("DialogueManager on " + gameObject()->Path() + " waits for the dialogue on " +
              other->gameObject()->Path() + " to end");
}

// Started by StartDialogue as well as by enabling: a dialogue in progress is always on show.
void DialogueManager::Begin() {
    showing = Ref<DialogueManager>(this);
    isDialogueActive = true;
    currentDialogueIndex = 0;
    currentPersonIndex = 0;
    // An earlier dialogue hid them when it ended.
    ShowButtons(true);
    if (uiManager) SetPanel(uiManager->gameplaySceneUi.dialoguePanel, true);
    ShowNextDialogue();
}

bool DialogueManager::IsWaiting() const {
    return std::any_of(waiting.begin(), waiting.end(),
                       [this](const Ref<DialogueManager>& d) { return d.get() == this; });
}

// Also sweeps out entries whose manager is gone.
void DialogueManager::LeaveQueue() {
    std::erase_if(waiting, [this](const Ref<DialogueManager>& d) { return !d || d.get() == this; });
}

// Takes entries from the front, dropping those gone or disabled since they queued. If none is
// left, `showing` stays empty and the next request begins at once.
void DialogueManager::PassPanelOn() {
    while (!waiting.empty()) {
        const Ref<DialogueManager> next = waiting.front();
        waiting.erase(waiting.begin());
        if (!next || !next->isActiveAndEnabled()) continue;
        // Set now, a frame before the dialogue begins, so that a request made in between queues
        // behind it.
        showing = next;
        next->StartRoutine(next->BeginNextFrame());
        return;
    }
}

Routine DialogueManager::BeginNextFrame() {
    co_await NextFrame();
    // Checked again after the wait: it may have been switched off and lost the panel, or been
    // started already by StartDialogue, and beginning again would restart it.
    if (showing.get() == this && !isDialogueActive) Begin();
}

// Shows the line at the two indices and moves on, passing over empty conversations. With
// conversations of 2, 0 and 1 lines, three calls show the three lines and the fourth ends the
// dialogue.
void DialogueManager::ShowNextDialogue() {
    if (!isDialogueActive) return;
    while (currentDialogueIndex < static_cast<int32_t>(dialogues.size())) {
        const std::vector<DialoguePerson>& lines = dialogues[currentDialogueIndex].persons;
        if (currentPersonIndex < static_cast<int32_t>(lines.size())) {
            DisplayLine(currentPersonIndex, lines[currentPersonIndex].dialogueText);
            // From here until the next call the index names the line to come, not the one on show.
            ++currentPersonIndex;
            return;
        }
        ++currentDialogueIndex;
        currentPersonIndex = 0;
    }
    EndDialogue();
}

void DialogueManager::DisplayLine(int32_t person, const std::string& line) {
    // The line's place in its conversation picks the speaker. Without an entry for it the line is
    // still shown, with the name and picture blank.
    const DialoguePersondData* speaker =
        person < static_cast<int32_t>(personsData.size()) ? &personsData[person] : nullptr;
    if (!speaker)
        Log::Error("DialogueManager on " + gameObject()->Path() + " has no speaker for line " +
                   std::to_string(person + 1) + " of its conversation " +
                   std::to_string(currentDialogueIndex + 1));
    if (speakerNameText) speakerNameText->text = speaker ? speaker->personName : "";
    if (speakerImage) speakerImage->sprite = speaker ? speaker->personImage : "";
    // Two routines typing at once would mix their letters in the same label.
    if (typingCoroutine) StopRoutine(typingCoroutine);
    typingCoroutine = StartRoutine(TypeLine(line));
}

// Takes the line by value: the routine runs on over many frames and needs its own copy.
Routine DialogueManager::TypeLine(std::string line) {
    if (dialogueText) dialogueText->text.clear();
    for (size_t i = 0; i < line.size();) {
        const size_t n = CharLength(line, i);
        if (dialogueText) dialogueText->text += line.substr(i, n);
        i += n;
        // One wait for each character, so a line of 50 takes at least a second.
        co_await WaitRealSeconds(kLetterSeconds);
    }
    // Forgets the finished routine, so that nothing tries to stop it later.
    typingCoroutine = {};
}

// Ends the whole dialogue, not just the line. Called on one still waiting, it leaves the queue and
// fires its end hook without touching the panel.
void DialogueManager::SkipDialogue() {
    if (typingCoroutine) StopRoutine(typingCoroutine);
    typingCoroutine = {};
    LeaveQueue();
    EndDialogue();
}

void DialogueManager::EndDialogue() {
    isDialogueActive = false;
    // A dialogue that never had the panel leaves it to the one that has.
    const DialogueManager* owner = showing.get();
    if (!owner || owner == this) {
        if (dialogueText) dialogueText->text.clear();
        if (speakerNameText) speakerNameText->text.clear();
        if (speakerImage) speakerImage->sprite.clear();
        ShowButtons(false);
        if (uiManager) SetPanel(uiManager->gameplaySceneUi.dialoguePanel, false);
        // Emptied before the panel is passed on, as PassPanelOn sets it only when it finds a
        // successor.
        showing = {};
        PassPanelOn();
    }
    // Runs whether or not this dialogue ever had the panel, so whatever waits on the hook goes on.
    // The next dialogue may begin before it fires.
    After(kEndHookSeconds, [this] { onDialogueEnd.Invoke(); });
}

// Switches the shared buttons' objects, so it is called only for the manager that holds the panel.
void DialogueManager::ShowButtons(bool shown) {
    if (nextButton) nextButton->gameObject()->SetActive(shown);
    if (skipButton) skipButton->gameObject()->SetActive(shown);
}

void DialogueManager::Describe(TypeInfo<DialogueManager>& t) {
    t.Field("personsData", &DialogueManager::personsData);
    t.Field("dialogues", &DialogueManager::dialogues);
    t.Field("uiManager", &DialogueManager::uiManager);
    t.Field("dialogueText", &DialogueManager::dialogueText);
    t.Field("speakerNameText", &DialogueManager::speakerNameText);
    t.Field("speakerImage", &DialogueManager::speakerImage);
    t.Field("nextButton", &DialogueManager::nextButton);
    t.Field("skipButton", &DialogueManager::skipButton);
    t.Field("currentDialogueIndex", &DialogueManager::currentDialogueIndex);
    t.Field("currentPersonIndex", &DialogueManager::currentPersonIndex);
    t.Field("isDialogueActive", &DialogueManager::isDialogueActive);
    t.Field("onDialogueEnd", &DialogueManager::onDialogueEnd);
    t.Method("StartDialogue", &DialogueManager::StartDialogue);
    t.Method("ShowNextDialogue", &DialogueManager::ShowNextDialogue);
    t.Method("SkipDialogue", &DialogueManager::SkipDialogue);
}

DP_COMPONENT(DialogueManager);

} // namespace dp
