/*
 * Looks a form up by name, leaving Form null when the component is of another class, and runs Init
 * before the first Refresh.
 */
#include "ui/UGUIWindow.h"

#include "ui/UFrontEnd.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"

TGUIWindow::TGUIWindow(const std::string& formName) {
    if (UFrontEnd::FrontEnd && UFrontEnd::FrontEnd->Widgets)
        Form = dynamic_cast<TZulMainForm*>(UFrontEnd::FrontEnd->Widgets->GetComponentByName(formName, true));
}

void TGUIWindow::Update() {
    if (!Initialised) {
        Init();
        Initialised = true;
    }
    Refresh();
}
