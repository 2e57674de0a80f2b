// The window controller: the pattern every game window of the interface
// follows. A controller finds its form by name when it is made, binds its
// widgets' handlers and builds what depends on the game in Init, and
// refreshes the widgets from the game in Refresh. Update runs Init once per
// initialised period, then Refresh; UnInit ends the period, so that the next
// Update binds and builds again (after a load, for instance). The widgets
// belong to the widget list and are never freed by a window.
#pragma once

#include "core/UGlobClasses.h"

#include <string>

class TZulMainForm;

class TGUIWindow : public TObject {
public:
    // Looks the form "GUI<name>" (or any form name given whole) up in the
    // program's widget list, a miss logged ("Could not Find:"); no form
    // without a widget list.
    explicit TGUIWindow(const std::string& formName);
    ~TGUIWindow() override = default;
    TGUIWindow(const TGUIWindow&) = delete;
    TGUIWindow& operator=(const TGUIWindow&) = delete;

    // The window's form; none when the layouts lack it.
    TZulMainForm* Form = nullptr;
    // Init has run since the last UnInit.
    bool Initialised = false;

    // Init when not initialised, then Refresh.
    void Update();
    // Binds the widgets' handlers and builds the widgets that depend on the game.
    virtual void Init() {}
    // Refreshes every widget from the game model.
    virtual void Refresh() {}
    // Ends the initialised period (a window that keeps a selection resets it too).
    virtual void UnInit() { Initialised = false; }
};
