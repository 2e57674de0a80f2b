// What the widget tests share: pictures of fixed sizes, layout files written
// into a folder of their own and read through the widget list, and one
// frame of the draw pass.
#pragma once

#include "presentation/ExportTestSupport.h"

#include "settings/USettings.h"
#include "shell/UMain.h"
#include "ui/UDataSet.h"
#include "ui/UZulDxComponents.h"
#include "world/UPictureSizes.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Pictures of fixed sizes; any other has none.
class TFixedPictures : public TPictureSizes {
public:
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes;
    int32_t GetTileWidth(const std::string& name) override {
        const auto found = Sizes.find(name);
        return found == Sizes.end() ? 0 : found->second.first;
    }
    int32_t GetTileHeight(const std::string& name) override {
        const auto found = Sizes.find(name);
        return found == Sizes.end() ? 0 : found->second.second;
    }
};

// A form "name" of the size, with the given widget objects before its form
// data and the given data keys.
inline std::string FormFile(const std::string& name, const std::string& widgets, const std::string& data,
                            const std::string& after = "") {
    return "object " + name + ": TMainForm\r\n  Left = 0\r\n  Top = 0\r\n  Caption = '" + name +
           "'\r\n  ClientHeight = 400\r\n  ClientWidth = 500\r\n" + widgets +
           "  object FormData: TZulDxFormDataD\r\n" + data + "  end\r\n" + after + "end\r\n";
}

// The log lines holding the text, runs of blanks (the logger's columns)
// read as one.
inline std::vector<std::string> LinesSaying(const std::vector<std::string>& log, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : log) {
        std::string squeezed;
        for (char c : line)
            if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
        if (squeezed.find(text) != std::string::npos) found.push_back(squeezed);
    }
    return found;
}

// One widget object of the class word with its key lines.
inline std::string WidgetObject(const std::string& name, const std::string& word, const std::string& keys) {
    return "  object " + name + ": " + word + "\r\n" + keys + "  end\r\n";
}

// Layout files written into a folder of their own and read through the
// widget list, pictures of fixed sizes, and one frame of the draw pass.
class LayoutTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        USettings::FullDebug = true;
        UPictureSizes::Pictures = &Pictures;
    }
    void TearDown() override {
        Widgets.reset();
        UDataSet::Clear();
        UPictureSizes::Pictures = nullptr;
        ExportTest::TearDown();
    }
    // The layout files written into a folder of their own, read for the view.
    TZulDxComponentList& Load(const std::vector<std::pair<std::string, std::string>>& files, int32_t viewWidth) {
        const std::string folder = "FrontEnd" + std::to_string(++Folders);
        Dir.Write(folder + "/.keep", "");
        for (const auto& [name, text] : files) Dir.Write(folder + "/" + name, text);
        Widgets = std::make_unique<TZulDxComponentList>(&FrontEnd, viewWidth, Dir.File(folder));
        return *Widgets;
    }
    // One frame of the draw pass alone.
    void Draw() {
        List.Clear();
        Widgets->DrawAll(&List);
    }
    template <class T> T* Widget(const std::string& name) {
        return dynamic_cast<T*>(Widgets->GetComponentByName(name, false));
    }

    TFixedPictures Pictures;
    std::unique_ptr<TZulDxComponentList> Widgets;
    int32_t Folders = 0;
};

// The layout fixture with the program's main window for the mouse.
class WidgetTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        UMain::Main = &Main;
    }
    void TearDown() override {
        UMain::Main = nullptr;
        LayoutTest::TearDown();
    }

    TMain Main;
};
