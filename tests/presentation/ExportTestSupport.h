// What the tests of the world's frame export share: a text dump of the
// display list in drawing order (the oracle of the export tests), a scoped
// swap of one export step, and a small world with the renderer's view state,
// a font table that measures 6 pixels a character, the front ends and the
// game-state handler.
#pragma once

#include "world/WorldTest.h"

#include "core/UFontHandler.h"
#include "core/UGameRecords.h"
#include "core/ULocalTexts.h"
#include "platform/UPlatWindow.h"
#include "presentation/UExportSteps.h"
#include "shell/UThing.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace ExportTestSupport {

inline std::string Colour(uint32_t c) {
    return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," + std::to_string((c >> 16) & 0xFF) +
           "," + std::to_string(c >> 24);
}

// One line per element, "L<layer> U<uid> (x,y) picture", then for a game
// element its caption and two values, and its colour; one line per
// sub-element below it, indented: its picture, position, the parameters up
// to the last that is not 0, and its texts.
inline std::vector<std::string> Dump(TListThings& list) {
    list.SortUp();
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TThing& thing = *list.Get(i);
        std::ostringstream line;
        line << "L" << thing.Layer << " U" << thing.UID << " (" << thing.X << "," << thing.Y << ") " << thing.Bitmap;
        if (const auto* element = dynamic_cast<const TGameElt*>(&thing))
            line << " " << element->EltType << " " << element->Parent << " " << element->Supar;
        line << " c=" << Colour(thing.Color);
        lines.push_back(line.str());
        for (int32_t s = 0; s < thing.Slaves.Count(); ++s) {
            const TSlaveThing& slave = *thing.Slaves.Get(s);
            std::ostringstream sub;
            sub << "  " << slave.Bitmap << " (" << slave.X << "," << slave.Y << ")";
            size_t last = slave.Params.size();
            while (last > 0 && slave.Params[last - 1] == 0) --last;
            if (last > 0) {
                sub << " p=";
                for (size_t p = 0; p < last; ++p) sub << (p ? "," : "") << slave.Params[p];
            }
            for (int32_t t = 0; t < 4; ++t)
                if (!slave.GetText(t).empty()) sub << " t" << t << "=" << slave.GetText(t);
            lines.push_back(sub.str());
        }
    }
    return lines;
}

// Swaps the step of one row (numbered from 1, as the table numbers them)
// for the test's own and restores it at the end of the scope.
class TScopedStep {
public:
    TScopedStep(size_t row, void (*run)(TGameSim&, TListThings*))
        : FStep(UExportSteps::Steps().at(row - 1)), FSaved(FStep.Run) {
        FStep.Run = run;
    }
    ~TScopedStep() { FStep.Run = FSaved; }
    TScopedStep(const TScopedStep&) = delete;
    TScopedStep& operator=(const TScopedStep&) = delete;

private:
    TExportStep& FStep;
    void (*FSaved)(TGameSim&, TListThings*);
};

} // namespace ExportTestSupport

// A world with the view state of a 1024 x 768 screen, the main map
// (UID 50001) under the pointer, and the clock at 100,000 ms.
class ExportTest : public WorldTest {
protected:
    static constexpr int32_t CharWidth = 6; // pixels a character in every font
    static constexpr int32_t FontSize = 8;  // points of every font: lines of 11 pixels

    void SetUp() override {
        WorldTest::SetUp();
        SavedMainMap = UGameSim::MAINMAP;
        UGameSim::MAINMAP = 50001;
        UThing::SkipBitmapCheck = true;
        for (int32_t i = 0; i < 2; ++i) {
            auto font = std::make_unique<TZUFont>();
            font->Size = FontSize;
            font->Measurer = [](const TFontDesc&, const std::string& text, bool height) {
                return height ? 11 : int32_t(text.size()) * CharWidth;
            };
            Fonts.Add(std::move(font));
        }
        UFontHandler::FontTable = &Fonts;
        UFrontEnd::FrontEnd = &FrontEnd;
        FrontEnd.FrontEndUnderMouse = 50001;
        UGameStatesHandler::SetGameStates(&States);
        Infos.ViewWidth = 1024;
        Infos.ViewHeight = 768;
        World->RenderInfos = &Infos;
        World->CurrentFaction = A;
        UPlatWindow::TFrameTimer::SetTickSource([this] { return Now; });
        Saved = {ULocalTexts::strProcessing, ULocalTexts::strDay, ULocalTexts::strNowPlayingMusic};
        ULocalTexts::strProcessing = "Processing";
        ULocalTexts::strDay = "day";
        ULocalTexts::strNowPlayingMusic = "Now playing: \xA4";
        ClearLog();
    }
    void TearDown() override {
        ULocalTexts::strProcessing = Saved[0];
        ULocalTexts::strDay = Saved[1];
        ULocalTexts::strNowPlayingMusic = Saved[2];
        UPlatWindow::TFrameTimer::SetTickSource(nullptr);
        UGameStatesHandler::SetGameStates(nullptr);
        UFrontEnd::FrontEnd = nullptr;
        UFontHandler::FontTable = nullptr;
        UThing::SkipBitmapCheck = false;
        UGameSim::MAINMAP = SavedMainMap;
        WorldTest::TearDown();
    }
    // One frame of the world's export at the frame number.
    void Frame(int32_t number) {
        Infos.FrameNumber = number;
        List.Clear();
        World->ExportData(&List);
    }
    // The log lines that hold the text.
    std::vector<std::string> LogWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& line : Log())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    std::vector<std::string> Dump() { return ExportTestSupport::Dump(List); }

    TZUFonts Fonts;
    TFrontEnd FrontEnd;
    TGameStatesHandler States;
    TRenderInfos Infos;
    TListThings List;
    int64_t Now = 100000;
    int32_t SavedMainMap = -1;
    std::vector<std::string> Saved;
};
