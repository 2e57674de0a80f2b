// One frame of the OpenGL screen at the program's usual size: a 1280 x 1024
// frame cleared, a 64 x 64 picture drawn at every region centre of the
// full-size world that tools/gen_module.py writes (2,500 regions) by the map
// transform (screen = (map + scroll) x zoom / 100, the view centred on the
// map) at zoom 100 and 50, each with a filled 32 x 4 bar with alpha under
// it (the bars drawn after the pictures, as a layer above them), the frame
// copied to the window and glFinish. The window runs on SDL's
// off-screen driver (Mesa's llvmpipe) with two rasteriser threads unless the
// environment names others.
//
// The renderer case (BM_FrameRenderer): TRenderer::Render of a display list
// of 2,500 clickable layer-10 elements at the region centres, each the
// bundled module's 64 x 64 "MapMarker.png" with its region's name as a text
// sub-element, and 200 layer-120 elements with a text each, drawn at zoom 100
// and 50 with the hover picking at the view's centre; the share of the
// picking in the frame is reported as "picking".
//
// The whole-frame case (BM_FrameWhole): the same elements in the data
// parser's list, one map marker dragged under the mouse at the view's
// centre; each frame the parser's ExportData (placement and sort), then
// TRenderer::Render, whose position callback is the parser's OnMouseMove.
// The parser's share of the frame is reported as "parser".
//
// The whole frame with audio (BM_FrameWholeAudio): the whole-frame case
// with the media librarian of the bundled module's sounds on OpenAL's null
// device, music 0 streaming (played again when it ends), and each frame
// IsMusicPlaying and one PlaySoundIndex on each of four sounds' emitters.
// The main thread's time in those audio calls per frame is reported as
// "audio", in milliseconds.
//
// The world's share of a frame (BM_FrameWorldExport): the full-size game
// with the renderer's view state (1280 x 1024, the main map under the
// pointer), each frame TGameSim::ExportData into an emptied list with the
// export steps built so far, one tooltip of three lines and 40 text blocks
// of three lines with marked numbers in a real font; the counter "elements"
// is the list's size.
//
// Every form of the bundled layouts (BM_FrameForms): the program started
// off screen at 1280 x 1024 on a copy of the built program's module, every
// widget form's game state in the set; each frame the widgets' draw pass
// into an emptied list, its sort and TRenderer::Render; the pass's share in
// "pass".
//
// The classic map screen (BM_FrameMainScreen/100, /50): the program
// started on the generated full-size module (its copy of the bundled front
// ends), the full-size game built into its world root, the military map
// shown at the map's centre; each frame the data parser's whole display
// list (the front ends' export with the map ground and panels, the world's
// export, the widgets, the interface buttons), its sort and the renderer's
// frame; the list's building in "export".
//
// The widgets' share (BM_FrameWidgets): the widget window of the tests'
// layout (tests/fixtures/Widgets) over the bundled module's pictures, its
// grid made 10 x 20 with a text in every cell, its combo box open with 20
// rows and its chart of 8 sectors under the pointer, with four radio groups,
// four track bars, two scroll bars, four edit boxes and a check box; each
// frame the draw pass into an emptied list, the sort and TRenderer::Render
// at 1280 x 1024. The draw pass's and sort's share is reported as "widgets".
//
// The module is read from the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set, else it is generated once into a
// temporary folder.
#include "BenchSupport.h"
#include "core/UFileParser.h"
#include "platform/UPlatSystem.h"
#include "core/UGlobVar.h"
#include "database/UDoodad.h"
#include "platform/UPlatScreen.h"
#include "platform/UPlatWindow.h"
#include "core/UFontHandler.h"
#include "core/UGameRecords.h"
#include "shell/UDataParser.h"
#include "shell/UMediaLibrarian.h"
#include "shell/URenderer.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulChart.h"
#include "ui/UZulComboBox.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulStringGrid.h"
#include "world/UMap.h"
#include "../tools/FullSizeGame.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "shell/UMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t FrameWidth = 1280, FrameHeight = 1024, PictureSize = 64;

struct TFrameBench {
    std::vector<std::pair<int32_t, int32_t>> Centres;
    std::vector<std::string> Names;
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    std::unique_ptr<UPlatWindow::TPlatWindow> Window;
    UPlatScreen::TPlatScreen Screen;
    std::unique_ptr<UPlatScreen::TPlatTexture> Picture;

    TFrameBench() {
        {
            TGeneratedFolder folder;
            UGlobVar::GameDataFolder = folder.Root() + "/GameData";
            TDoodadDefs doodads(folder.Root() + "/GameData/Doodads");
            UDoodad::DoodadDefs = &doodads;
            TMap map(folder.Root() + "/GameData/Regions");
            for (int32_t r = 0; r < map.Count(); ++r) {
                Centres.emplace_back(map.Get(r)->XC, map.Get(r)->YC);
                Names.push_back(map.Get(r)->Name);
            }
            UDoodad::DoodadDefs = nullptr;
        }
        if (Centres.empty()) std::abort();
        MinX = MaxX = Centres[0].first;
        MinY = MaxY = Centres[0].second;
        for (const auto& [x, y] : Centres) {
            MinX = std::min(MinX, x), MaxX = std::max(MaxX, x);
            MinY = std::min(MinY, y), MaxY = std::max(MaxY, y);
        }
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("LP_NUM_THREADS", "2", 0);
        std::string error;
        Window = UPlatWindow::TPlatWindow::Create("Frame", FrameWidth, FrameHeight, error);
        if (!Window || !Screen.Init(error)) std::abort();
        // A round marker with soft edges: every pixel blends.
        std::vector<uint32_t> pixels(size_t(PictureSize) * PictureSize);
        for (int32_t y = 0; y < PictureSize; ++y)
            for (int32_t x = 0; x < PictureSize; ++x) {
                const int32_t dx = x - 32, dy = y - 32, d = dx * dx + dy * dy;
                const uint32_t alpha = d < 900 ? 255u : (d < 1024 ? 128u : 0u);
                pixels[size_t(y) * PictureSize + size_t(x)] = 0x3060C0u | (uint32_t(x * 4) << 8) | alpha << 24;
            }
        Picture = UPlatScreen::TPlatTexture::FromPixels(PictureSize, PictureSize, pixels.data());
        if (!Picture) std::abort();
    }
    ~TFrameBench() {
        Picture.reset();
        Screen.Release();
        Window.reset();
    }

    // One frame at the zoom; the number of pictures drawn.
    int32_t Frame(int32_t zoom) {
        // The scroll that puts the map's middle at the middle of the view.
        const int32_t scrollX = FrameWidth / 2 * 100 / zoom - (MinX + MaxX) / 2;
        const int32_t scrollY = FrameHeight / 2 * 100 / zoom - (MinY + MaxY) / 2;
        const int32_t size = PictureSize * zoom / 100;
        Screen.BeginFrame(FrameWidth, FrameHeight);
        Screen.Clear(0xFF000000u);
        for (const auto& [x, y] : Centres) {
            const int32_t sx = (x + scrollX) * zoom / 100, sy = (y + scrollY) * zoom / 100;
            Screen.DrawPicture(*Picture, sx - size / 2, sy - size / 2, size, size);
        }
        for (const auto& [x, y] : Centres) {
            const int32_t sx = (x + scrollX) * zoom / 100, sy = (y + scrollY) * zoom / 100;
            Screen.FillRect(sx - 16, sy + size / 2, 32, 4, 0xA0FFFFFFu);
        }
        Screen.Present(*Window);
        Screen.Finish();
        return int32_t(Centres.size());
    }
};

TFrameBench& Bench() {
    static TFrameBench bench;
    return bench;
}

} // namespace

static void BM_FramePlatform(benchmark::State& state) {
    TFrameBench& bench = Bench();
    const int32_t zoom = int32_t(state.range(0));
    int32_t drawn = 0;
    for (auto _ : state) {
        drawn = bench.Frame(zoom);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["pictures"] = drawn;
}
BENCHMARK(BM_FramePlatform)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The renderer case's display list: 2,500 clickable map markers with their
// region's name, 200 interface texts.
void FillFrameList(TListThings& list) {
    TFrameBench& frame = Bench();
    for (size_t i = 0; i < frame.Centres.size(); ++i) {
        TThingStruc s;
        UThing::FillThingStruc(&list, frame.Centres[i].first - 32, frame.Centres[i].second - 32, int32_t(i) + 1, 1,
                               0, 0, "MapMarker.png", 10, 0, true, 255, 255, 255, 255, s);
        auto thing = std::make_unique<TGameElt>(s);
        thing->AddPlainText(frame.Names[i], "0", 0, 66, 0xFFFFFFFFu);
        list.Add(std::move(thing));
    }
    for (int32_t i = 0; i < 200; ++i) {
        TThingStruc s;
        UThing::FillThingStruc(&list, 20 + i % 10 * 120, 20 + i / 10 * 48, 100000 + i, 1, 0, 0,
                               "NothingBitmap.bmp", 120, 0, false, 255, 255, 255, 255, s);
        auto thing = std::make_unique<TGameElt>(s);
        thing->AddPlainText("Panel text " + std::to_string(i), "0", 0, 0, 0xFFFFFFFFu);
        list.Add(std::move(thing));
    }
    list.SortUp();
}

// The renderer over the bench's window: the bundled module's pictures and
// one font.
struct TRendererBench {
    TZUFonts Fonts;
    std::unique_ptr<TMediaLibrarian> Librarian;
    std::unique_ptr<TRenderer> Renderer;
    TListThings List{"Lst DataParser"};

    std::string Logs;

    TRendererBench() {
        TFrameBench& frame = Bench();
        // A log of its own (the generated module's folder is gone).
        char folder[] = "/tmp/bench_frame_XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        Logs = folder;
        for (int32_t ch = 0; ch < UProfiler::LogChannels; ++ch)
            UProfiler::LogFileNames[ch] = Logs + "/log" + std::to_string(ch) + ".txt";
        auto font = std::make_unique<TZUFont>();
        font->FaceName = "DejaVu Sans";
        font->Size = 9;
        Fonts.Add(std::move(font));
        UFontHandler::FontTable = &Fonts;
        Librarian = std::make_unique<TMediaLibrarian>(std::string(ENGINE_SOURCE_DIR) + "/modules/MOX/Graphics",
                                                      &frame.Screen);
        TRendererSetup setup;
        setup.ViewWidth = FrameWidth;
        setup.ViewHeight = FrameHeight;
        setup.Librarian = Librarian.get();
        setup.Screen = &frame.Screen;
        setup.Window = frame.Window.get();
        setup.OnHover = [](const TParamsGen&) {};
        Renderer = std::make_unique<TRenderer>(setup);
        Renderer->Things = &List;
        Renderer->MouseX = FrameWidth / 2;
        Renderer->MouseY = FrameHeight / 2;
        FillFrameList(List);
        // The first frame loads the textures and composes the texts.
        View(100);
        Renderer->Render();
        View(50);
        Renderer->Render();
    }
    ~TRendererBench() {
        Renderer.reset();
        Librarian.reset();
        UFontHandler::FontTable = nullptr;
        UProfiler::CloseLogs();
        std::error_code ignored;
        std::filesystem::remove_all(Logs, ignored);
    }
    void View(int32_t zoom) {
        TFrameBench& frame = Bench();
        TRenderInfos& v = *Renderer->Infos;
        v.Zoom = zoom;
        v.ScrollX = FrameWidth / 2 * 100 / zoom - (frame.MinX + frame.MaxX) / 2;
        v.ScrollY = FrameHeight / 2 * 100 / zoom - (frame.MinY + frame.MaxY) / 2;
    }
};

} // namespace

namespace {

TRendererBench& Drawing() {
    static TRendererBench drawing;
    return drawing;
}

} // namespace

static void BM_FrameRenderer(benchmark::State& state) {
    TRendererBench& bench = Drawing();
    bench.View(int32_t(state.range(0)));
    double picking = 0, total = 0;
    for (auto _ : state) {
        const int64_t start = UPlatSystem::PerfCounter();
        bench.Renderer->Render();
        Bench().Screen.Finish();
        const int64_t drawn = UPlatSystem::PerfCounter();
        // The hover picking of the frame, once more on its own, untimed.
        state.PauseTiming();
        std::string name;
        const int64_t before = UPlatSystem::PerfCounter();
        benchmark::DoNotOptimize(
            bench.Renderer->GetThingUIDAtPos(bench.Renderer->MouseX, bench.Renderer->MouseY, name, true, false));
        picking += double(UPlatSystem::PerfCounter() - before);
        total += double(drawn - start);
        state.ResumeTiming();
    }
    state.counters["picking"] = total > 0 ? picking / total : 0;
}
BENCHMARK(BM_FrameRenderer)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The whole frame of the program: the data parser's list (the renderer
// case's elements, one marker dragged under the mouse), its placement and
// sort, the renderer's frame and the parser's position callback after it.
struct TWholeFrameBench {
    TRendererBench& Drawing;
    TDataParser Parser;
    TGameSim World;
    int64_t ParserTicks = 0;

    explicit TWholeFrameBench(TRendererBench& drawing) : Drawing(drawing) {
        FillFrameList(*Parser.DisplayList);
        UGameSim::GameSim = &World;
        World.ExportReady = true;
        World.DragUID = 1250;
        Parser.RenderInfos = Drawing.Renderer->Infos.get();
        Drawing.Renderer->OnHover = [this](const TParamsGen& p) {
            const int64_t start = UPlatSystem::PerfCounter();
            Parser.OnMouseMove(p);
            ParserTicks += UPlatSystem::PerfCounter() - start;
        };
        Frame();
    }
    ~TWholeFrameBench() {
        Drawing.Renderer->OnHover = [](const TParamsGen&) {};
        Drawing.Renderer->Things = &Drawing.List;
        UGameSim::GameSim = nullptr;
    }
    void Frame() {
        const int64_t start = UPlatSystem::PerfCounter();
        Parser.ExportData(Drawing.Renderer->Things);
        ParserTicks += UPlatSystem::PerfCounter() - start;
        Drawing.Renderer->Render();
        Bench().Screen.Finish();
    }
};

} // namespace

static void BM_FrameWhole(benchmark::State& state) {
    TRendererBench& drawing = Drawing();
    static TWholeFrameBench bench(drawing);
    drawing.View(int32_t(state.range(0)));
    bench.ParserTicks = 0;
    const int64_t start = UPlatSystem::PerfCounter();
    for (auto _ : state) bench.Frame();
    const int64_t total = UPlatSystem::PerfCounter() - start;
    state.counters["parser"] = total > 0 ? double(bench.ParserTicks) / double(total) : 0;
}
BENCHMARK(BM_FrameWhole)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The media librarian of the bundled module's sounds on the null device.
struct TAudioBench {
    std::unique_ptr<TMediaLibrarian> Librarian;

    TAudioBench() {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        const std::string module = std::string(ENGINE_SOURCE_DIR) + "/modules/MOX";
        Librarian = std::make_unique<TMediaLibrarian>(module + "/Graphics", nullptr, module + "/Sounds");
        if (!Librarian->Audio || !Librarian->Audio->SoundSystem || !Librarian->IsMusicPlaying()) std::abort();
    }
    // One frame's audio calls.
    void Frame() {
        if (!Librarian->IsMusicPlaying()) Librarian->PlayMusic(0, 100);
        for (int32_t sound = 1; sound <= 4; ++sound) Librarian->PlaySoundIndex(sound);
    }
};

} // namespace

static void BM_FrameWholeAudio(benchmark::State& state) {
    TRendererBench& drawing = Drawing();
    static TWholeFrameBench bench(drawing);
    static TAudioBench audio;
    drawing.View(int32_t(state.range(0)));
    int64_t audioTicks = 0, frames = 0;
    for (auto _ : state) {
        bench.Frame();
        const int64_t start = UPlatSystem::PerfCounter();
        audio.Frame();
        audioTicks += UPlatSystem::PerfCounter() - start;
        ++frames;
    }
    state.counters["audio"] =
        frames > 0 ? double(audioTicks) * 1000.0 / double(UPlatSystem::PerfFrequency()) / double(frames) : 0;
}
BENCHMARK(BM_FrameWholeAudio)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The world's share of a frame: the full-size game with the renderer's view
// state of a 1280 x 1024 view centred on the map, the main map under the
// pointer and one font; each frame the world's export into an emptied list
// (the steps built so far), a tooltip of three lines and 40 text blocks of
// three lines with marked numbers.
struct TWorldExportBench {
    TBenchGame Game;
    TZUFonts Fonts;
    TRenderInfos View;
    TFrontEnd FrontEnd;
    TListThings List;
    const std::vector<std::string> Tip{"Highmoor", "Men: @12000 in @4 stacks", "Supply @85%"};
    const std::vector<std::string> Block{"Strength @1200 of @1500", "Cohesion @75, entrenchment @2",
                                         "Moving to Highmoor in @3 days"};

    TWorldExportBench() {
        auto font = std::make_unique<TZUFont>();
        font->FaceName = "DejaVu Sans";
        font->Size = 9;
        Fonts.Add(std::move(font));
        UFontHandler::FontTable = &Fonts;
        View.ViewWidth = FrameWidth;
        View.ViewHeight = FrameHeight;
        View.ScrollX = -(USettings::sysGameSimWidth - FrameWidth) / 2;
        View.ScrollY = -(USettings::sysGameSimHeight - FrameHeight) / 2;
        TGameSim& game = Game.Game();
        game.RenderInfos = &View;
        game.CurrentFaction = game.Factions()->Get(0);
        game.MouseX = FrameWidth / 2;
        game.MouseY = FrameHeight / 2;
        game.CursorMapX = FrameWidth / 2 - View.ScrollX;
        game.CursorMapY = FrameHeight / 2 - View.ScrollY;
        UGameSim::GameSim = &game;
        FrontEnd.FrontEndUnderMouse = UGameSim::MAINMAP;
        UFrontEnd::FrontEnd = &FrontEnd;
        UThing::SkipBitmapCheck = true;
    }
    ~TWorldExportBench() {
        UThing::SkipBitmapCheck = false;
        UFrontEnd::FrontEnd = nullptr;
        UGameSim::GameSim = nullptr;
        UFontHandler::FontTable = nullptr;
    }
    void Frame() {
        TGameSim& game = Game.Game();
        List.Clear();
        game.ExportData(&List);
        game.ExportToolTip(&List, Tip, false);
        for (int32_t i = 0; i < 40; ++i) {
            int32_t width = 0, lines = 0;
            game.ExportTextBlock(&List, width, lines, Block, 20, 20 + 40 * i, 120, "0", 0xFFFFFFFFu, 80, false,
                                 false, true, false);
        }
        ++View.FrameNumber;
    }
};

} // namespace

static void BM_FrameWorldExport(benchmark::State& state) {
    static TWorldExportBench bench;
    for (auto _ : state) bench.Frame();
    state.counters["elements"] = double(bench.List.Count());
}
BENCHMARK(BM_FrameWorldExport)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The real program started off screen at 1280 x 1024 on a copy of a
// module (logs and Display.opt of the copy), its frames built and drawn
// step by step: the data parser's display list (the front ends' export,
// the world's export, the widgets' draw pass, the interface buttons), its
// sort, the renderer's frame and glFinish.
struct TProgramFrameBench {
    std::string Folder;
    TMain* Main = nullptr;

    explicit TProgramFrameBench(const std::string& module) {
        namespace fs = std::filesystem;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("LP_NUM_THREADS", "2", 0);
        Folder = UPlatFiles::CreateTempDir();
        const fs::path root = fs::path(Folder) / "program";
        fs::create_directories(root);
        fs::copy(module, root / "MOX", fs::copy_options::recursive | fs::copy_options::skip_symlinks);
        const std::string display = (root / "MOX" / "Settings" / "Display.opt").string();
        TFileParser::WriteValue(display, "ScreenWidth", std::to_string(FrameWidth), false);
        TFileParser::WriteValue(display, "ScreenHeight", std::to_string(FrameHeight), false);
        TFileParser::WriteValue(display, "Windowed", "1", false);
        UPlatSystem::SetExecutablePath((root / "zul").string());
        UPlatApp::SetCommandLine({});
        if (UMain::RunStartup() != 0 || !UMain::Main) std::abort();
        Main = UMain::Main;
    }
    ~TProgramFrameBench() {
        UMain::CloseApplication();
        UPlatFiles::RemoveTree(Folder);
    }
};

// The parts of one frame: the display list built, sorted and drawn; the
// share of the list's building in "export".
struct TFrameShares {
    int64_t ExportTicks = 0, Total = 0;
    void Frame(TMain& main) {
        const int64_t start = UPlatSystem::PerfCounter();
        main.DataParser->BuildDisplayList();
        const int64_t built = UPlatSystem::PerfCounter();
        main.DataParser->ExportData(main.Renderer->Things);
        main.Renderer->Render();
        main.OmegaScreen.Finish();
        ExportTicks += built - start;
        Total += UPlatSystem::PerfCounter() - start;
    }
    double Share() const { return Total > 0 ? double(ExportTicks) / double(Total) : 0; }
};

} // namespace

// Every form and image of the bundled layouts drawn at once: all their
// game states in the set; each frame the widgets' draw pass (every widget's
// state test first) into an emptied list, its sort and the renderer's
// frame; the pass's share in "pass".
static void BM_FrameForms(benchmark::State& state) {
    static TProgramFrameBench program(std::string(ENGINE_PROGRAM_DIR) + "/MOX");
    TMain& main = *program.Main;
    TZulDxComponentList& widgets = *UFrontEnd::FrontEnd->Widgets;
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    const std::bitset<88> saved = states.States;
    for (int32_t i = 0; i < widgets.Count(); ++i) states.States.set(widgets.Get(i)->GameState);
    TListThings list;
    main.Renderer->Things = &list;
    int64_t passTicks = 0, total = 0;
    auto frame = [&] {
        const int64_t start = UPlatSystem::PerfCounter();
        list.Clear();
        widgets.DrawAll(&list);
        const int64_t drawn = UPlatSystem::PerfCounter();
        list.SortUp();
        main.Renderer->Render();
        main.OmegaScreen.Finish();
        passTicks += drawn - start;
        total += UPlatSystem::PerfCounter() - start;
    };
    // The pictures become textures in the first frames.
    for (int i = 0; i < 3; ++i) frame();
    passTicks = total = 0;
    for (auto _ : state) frame();
    main.Renderer->Things = main.DataParser->DisplayList.get();
    states.States = saved;
    state.counters["pass"] = total > 0 ? double(passTicks) / double(total) : 0;
    state.counters["elements"] = double(list.Count());
}
BENCHMARK(BM_FrameForms)->Unit(benchmark::kMillisecond)->UseRealTime();

// The classic map screen of the full-size game on the generated module (its
// copy of the bundled front ends): the program started on it, the game
// built into its world root, the military map shown; each frame the whole
// display list (the front ends' export with the ground of the visible
// regions and the panels, the world's export, the widgets, the interface
// buttons), its sort and the renderer's frame at zoom 100 and 50; the
// list's building in "export".
static void BM_FrameMainScreen(benchmark::State& state) {
    static TGeneratedFolder generated;
    static TProgramFrameBench program(generated.Root());
    static bool built = false;
    TMain& main = *program.Main;
    TGameSim& game = *UGameSim::GameSim;
    if (!built) {
        built = true;
        UFullSizeGame::Build(game, *UFactionDef::FactionDefs, URegionDefs::RegionDefs->Count(),
                             UFullSizeGame::StacksOf(generated.Root()));
        game.CurrentFaction = game.Factions()->Get(0);
        TGameStatesHandler& states = UGameStatesHandler::GameStates();
        states.OutState(stMainMenu);
        states.ToState(stMilitary);
    }
    TRenderInfos& view = *main.Renderer->Infos;
    view.Zoom = int32_t(state.range(0));
    // The view's centre on the middle region of the map.
    const TRegionDef* middle = URegionDefs::RegionDefs->Get(URegionDefs::RegionDefs->Count() / 2);
    view.ScrollX = -middle->XC + FrameWidth / 2 * 100 / view.Zoom;
    view.ScrollY = -middle->YC + FrameHeight / 2 * 100 / view.Zoom;
    game.CalcVisibleRegions(false);
    TFrameShares shares;
    for (int i = 0; i < 3; ++i) shares.Frame(main);
    shares = TFrameShares();
    for (auto _ : state) shares.Frame(main);
    state.counters["export"] = shares.Share();
    state.counters["regions"] = double(game.VisibleRegions.Count());
    state.counters["elements"] = double(main.DataParser->DisplayList->Count());
}
BENCHMARK(BM_FrameMainScreen)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The widget window drawn by the renderer of the bench's window.
struct TWidgetsBench {
    TRendererBench& Drawing;
    TGameSim World;
    TFrontEnd FrontEnd;
    std::unique_ptr<TZulDxComponentList> Widgets;
    TListThings List{"Lst DataParser"};
    int64_t WidgetTicks = 0;
    int32_t ChartUID = -1;

    explicit TWidgetsBench(TRendererBench& drawing) : Drawing(drawing) {
        UGameSim::GameSim = &World;
        World.RenderInfos = Drawing.Renderer->Infos.get();
        World.ExportReady = true;
        Widgets = std::make_unique<TZulDxComponentList>(&FrontEnd, FrameWidth,
                                                        std::string(ENGINE_SOURCE_DIR) + "/tests/fixtures/Widgets/FrontEnd");
        UGameStatesHandler::GameStates().ToState(stTutorWin);
        // The grid of 10 x 20 cells, every one with a text.
        auto* grid = dynamic_cast<TZulStringGrid*>(Widgets->GetComponentByName("GUIWidgets.sgTable", true));
        auto* combo = dynamic_cast<TZulComboBox*>(Widgets->GetComponentByName("GUIWidgets.cmbKind", true));
        auto* chart = dynamic_cast<TZulChart*>(Widgets->GetComponentByName("GUIWidgets.chShares", true));
        if (!grid || !combo || !chart) std::abort();
        grid->DataSetIdx = 0;
        grid->ColCount = 10;
        grid->RowCount = 20;
        grid->Text.clear();
        for (int32_t i = 0; i < 200; ++i) grid->Text += "Cell " + std::to_string(i) + "\r\n";
        grid->BuildCells();
        combo->SetBgTopTexture("WComboTop.png");
        combo->SetBgDropDownTexture("WComboRow.png");
        combo->SetDownArrowTexture("WComboDown.png");
        combo->SetGrayedDownArrowTexture("WComboGrey.png");
        combo->SetUpArrowTexture("WComboUp.png");
        combo->SetSelectionTexture("WComboSel.png");
        for (int32_t i = 0; i < 20; ++i) combo->Items.push_back("Choice " + std::to_string(i));
        combo->DroppedDown = true;
        UDataSet::DataSet[size_t(chart->DataSetIdx)] =
            "5*255|0|0|255*a\r\n10*0|255|0|255*b\r\n15*0|0|255|255*c\r\n20*255|255|0|255*d\r\n"
            "8*255|0|255|255*e\r\n12*0|255|255|255*f\r\n18*128|128|128|255*g\r\n12*255|128|0|255*h";
        // The pointer over the chart, which keeps the combo box open (the
        // box closes only when the pointer leaves it) in this bench.
        ChartUID = chart->ChartUID;
        World.HoverUID = ChartUID;
        World.MouseX = Drawing.Renderer->MouseX = 800 + 20;
        World.MouseY = Drawing.Renderer->MouseY = 200 - 20;
        Drawing.Renderer->Things = &List;
        Drawing.View(100);
        Frame();
    }
    ~TWidgetsBench() {
        Drawing.Renderer->Things = &Drawing.List;
        UDataSet::Clear();
        UGameSim::GameSim = nullptr;
    }
    void Frame() {
        const int64_t start = UPlatSystem::PerfCounter();
        List.Clear();
        Widgets->DrawAll(&List);
        List.SortUp();
        WidgetTicks += UPlatSystem::PerfCounter() - start;
        Drawing.Renderer->Render();
        Bench().Screen.Finish();
        // The chart stays the element under the pointer.
        World.HoverUID = ChartUID;
    }
};

} // namespace

static void BM_FrameWidgets(benchmark::State& state) {
    TRendererBench& drawing = Drawing();
    static TWidgetsBench bench(drawing);
    bench.WidgetTicks = 0;
    int64_t elements = 0;
    const int64_t start = UPlatSystem::PerfCounter();
    for (auto _ : state) {
        bench.Frame();
        elements = bench.List.Count();
    }
    const int64_t total = UPlatSystem::PerfCounter() - start;
    state.counters["widgets"] = total > 0 ? double(bench.WidgetTicks) / double(total) : 0;
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_FrameWidgets)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
