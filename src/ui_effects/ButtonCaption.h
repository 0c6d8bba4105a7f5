#pragma once
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"

namespace dp {

// Words a button's caption by whether it can be pressed: a claim button that is shut says it was claimed
// rather than still offering the claim.
class ButtonCaption : public Component {
public:
    Ref<Selectable> button;
    Ref<Label> caption;
    std::string interactableText;
    std::string notInteractableText;

    static void Describe(TypeInfo<ButtonCaption>& t);

protected:
    void OnEnable() override { Show(); }
    void OnLateUpdate() override { Show(); }

private:
    void Show();
};

} // namespace dp
