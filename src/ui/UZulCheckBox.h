// The check box: one two-state button with a caption beside it; it starts
// unchecked and every click flips it.
#pragma once

#include "ui/UZulDxComponents.h"

#include <memory>
#include <string>

class TZulGraphicButton;
class TZulLabel;

class TZulCheckBox : public TZulDxComponent {
public:
    TZulCheckBox();
    explicit TZulCheckBox(UZulDxComponents::TLayoutCursor cursor);
    ~TZulCheckBox() override;

    const char* ClassName() const override { return "TZulCheckBox"; }

    bool Checked = false;
    std::unique_ptr<TZulGraphicButton> Box;
    std::unique_ptr<TZulLabel> CaptionLabel;
    std::string Caption;

    // The box's click: the state flips and OnClick is raised.
    void OnBoxClick(TZulDxComponent* sender);
    // Sets the state alone (no event).
    void SetChecked(bool checked) { Checked = checked; }

protected:
    void DrawClass(TListThings* list) override;
};
