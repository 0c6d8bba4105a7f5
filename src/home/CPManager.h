#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Widgets.h"

namespace dp {

class Animator;

// One promoted app of ours.
struct CPData {
    std::string appName;
    std::string appLink; // the store package id
    Sprite appSprite;
    glm::vec4 appColor{1.0f, 1.0f, 1.0f, 1.0f};
    void Describe(Fields& f);
};

// The cross-promotion tile: shows one app, previews the next with a transition, shows it, and so on for as
// long as it is enabled, in real time so it keeps cycling while the game is paused. A tap opens the shown
// app's store page.
class CPManager : public Component {
public:
    std::vector<CPData> cpApps = DeclaredApps();
    float waitTime = 2.0f;
    float transitionTime = 1.0f;
    bool useCustomColor = true;
    Ref<Image> AdImg;
    Ref<Image> NextImg;
    Ref<Image> AdIcon;
    Ref<Image> NameBG;
    Ref<Label> NameText;
    Ref<Outline> _outline;
    Ref<Animator> _nextAnim;
    std::string currentLink;
    int32_t currentIndex = 0;
    // The store's app details address, up to the package id.
    std::string storeDetailsURL = "https://play.google.com/store/apps/details?id=";

    void OpenAd();
    void ChangeAd();
    void LoadNextAd();
    static void Describe(TypeInfo<CPManager>& t);

    static std::vector<CPData> DeclaredApps();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Loop();
};

} // namespace dp
