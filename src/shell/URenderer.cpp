#include "shell/URenderer.h"

#include "core/UFontHandler.h"
#include "core/UFrontEndVars.h"
#include "core/UGeometry.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"
#include "core/UZulMessageDlg.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatSystem.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "shell/UDrawHelpers.h"
#include "shell/UMediaLibrarian.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

namespace {

// Virtual keys the renderer takes.
constexpr int32_t RendererKeyPageUp = 33, RendererKeyPageDown = 34, RendererKeyEnd = 35, RendererKeyLeft = 37,
                  RendererKeyUp = 38, RendererKeyRight = 39, RendererKeyDown = 40;
constexpr int32_t RendererMapLayers = 88, RendererHeldLayer = 199, RendererMaxFonts = 36;

int64_t RendererScale(int64_t value, int32_t percent) { return value * percent / 100; }

int32_t RendererFacing(int32_t heading) { return UTrigo::AngleToDirection(heading); }

// The sectors of a "&PieChart&" sub-element: colours (alpha, red, green,
// blue from the highest byte) in T0..T31, shares in percent in slots 32 up.
std::vector<std::pair<uint32_t, double>> RendererPieSectors(const TSlaveThing& slave) {
    std::vector<std::pair<uint32_t, double>> sectors;
    for (int32_t i = 0; i < 32 && !slave.GetText(i).empty(); ++i) {
        const uint32_t argb = uint32_t(std::strtoul(slave.GetText(i).c_str(), nullptr, 10));
        const uint32_t colour = (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
        sectors.push_back({colour, ZUProcUtils::SafeStrToInt(slave.GetText(32 + i), true, 0) / 100.0});
    }
    return sectors;
}

} // namespace

TRenderer::TRenderer(const TRendererSetup& setup)
    : ViewWidth(setup.ViewWidth), ViewHeight(setup.ViewHeight), Librarian(setup.Librarian),
      OnThingPressed(setup.OnThingPressed), OnThingReleased(setup.OnThingReleased), OnHover(setup.OnHover),
      Infos(std::make_unique<TRenderInfos>()), FScreen(setup.Screen), FWindow(setup.Window) {
    Clock = [] { return UPlatSystem::PerfCounter() * 1000 / std::max<int64_t>(UPlatSystem::PerfFrequency(), 1); };
    Infos->ScrollEnabled = false;
    Infos->ViewWidth = ViewWidth;
    Infos->ViewHeight = ViewHeight;
    Infos->Zoom = 100;
    Infos->ScrollX = Infos->ScrollY = -1000;
    Infos->FrameTargetFPS = 25;
    Infos->MouseX = MouseX;
    Infos->MouseY = MouseY;
    UDrawHelpers::SetPrimitives(FScreen, FScreen);
    if (UFontHandler::FontTable) {
        const int32_t count = std::min(UFontHandler::FontTable->Count(), RendererMaxFonts);
        for (int32_t i = 0; i < count; ++i) {
            const TZUFont& font = *UFontHandler::FontTable->Get(i);
            const int32_t style = (font.Bold ? 1 : 0) | (font.Italic ? 2 : 0);
            CreateFont(i, font.FaceName, style, std::abs(font.Size));
        }
    }
}

TRenderer::~TRenderer() {
    if (UDrawHelpers::BoundScreen() == FScreen) UDrawHelpers::SetPrimitives(nullptr, nullptr);
}

void TRenderer::CreateFont(int32_t slot, const std::string& face, int32_t style, int32_t size) {
    if (slot < 0 || slot >= RendererMaxFonts) return;
    MakeFont(slot, face, style, size);
}

void TRenderer::MakeFont(int32_t slot, const std::string& face, int32_t style, int32_t size) {
    const int32_t charset = USettings::Language == 4 ? 204 : (USettings::Language == 6 ? 238 : 1);
    style &= 15;
    if (int32_t(Fonts.size()) <= slot) Fonts.resize(size_t(slot) + 1);
    Fonts[size_t(slot)] =
        std::make_unique<UPlatScreen::TPlatTextureFont>(face, size, (style & 1) != 0, (style & 2) != 0, charset);
}

UPlatScreen::TPlatTextureFont* TRenderer::GetFont(const std::string& font) {
    int32_t index = ZUProcUtils::SafeStrToInt(font, true, 0);
    // Fonts that labels appended to the table after start-up are made on
    // their first use.
    const TZUFonts* table = UFontHandler::FontTable;
    if (index >= 0 && table && index < table->Count() &&
        (index >= int32_t(Fonts.size()) || !Fonts[size_t(index)])) {
        const TZUFont& entry = *table->Get(index);
        MakeFont(index, entry.FaceName, (entry.Bold ? 1 : 0) | (entry.Italic ? 2 : 0), std::abs(entry.Size));
    }
    if (index < 0 || index >= int32_t(Fonts.size()) || !Fonts[size_t(index)]) index = 0;
    return Fonts.empty() ? nullptr : Fonts[size_t(index)].get();
}

void TRenderer::DrawText(int32_t x, int32_t y, const std::string& text, uint32_t color, const std::string& font) {
    UPlatScreen::TPlatTextureFont* f = GetFont(font);
    if (!FScreen || !f) return;
    FScreen->DrawText(*f, text, x, y, UDrawHelpers::Brightened(color));
}

void TRenderer::SetDebugMessage(const std::string& text) {
    DebugMessage = text;
    DebugMessageFrame = FrameCount;
}

// ---- Frames --------------------------------------------------------------------------------

void TRenderer::Render() {
    Infos->MouseHeld = MouseDownTick != INT64_MAX && Clock() - MouseDownTick > 175;
    Infos->ResetFrame();
    // Languages of other character sets draw these texts in font 2.
    if (USettings::Language == 4 || USettings::Language == 6)
        for (std::string& choice : UFrontEndVars::FontChoices) choice.assign(1, '2');
    DrawFrame();
    ++FrameCount;
    Infos->FrameNumber = FrameCount;
    Infos->FPS = FrameRate ? FrameRate() : 0;
    Infos->HoverUID = UGameSim::MAINMAP;
    Infos->HoverSlaveUID = -1;
    if (OnHover) {
        const int32_t uid = GetThingUIDAtPos(MouseX, MouseY, Infos->HoverName, true, false);
        OnHover({MouseX, MouseY, Infos->ScrollX, Infos->ScrollY, uid});
    }
}

bool TRenderer::DrawFrame() {
    if (!FScreen) return false;
    UProfiler::ProfilerStart(1);
    FrameStartTick = Clock();
    FScreen->BeginFrame(ViewWidth, ViewHeight);
    FScreen->Clear(UGlobProc::MakeARGB(0, 0, 0, 255));
    TRenderInfos& v = *Infos;
    v.CentreX = int32_t(int64_t(ViewWidth / 2) * 100 / v.Zoom) - v.ScrollX;
    v.CentreY = int32_t(int64_t(ViewHeight / 2) * 100 / v.Zoom) - v.ScrollY;
    if (v.FrameNumber % 50 == 0) --BurstCount;
    std::string step;
    try {
        DrawElements(step);
    } catch (const std::exception& e) {
        FScreen->SetLinearFilter(false);
        if (BurstCount > 99) {
            const int32_t answer = UZulMessageDlg::LocMessageDlg(
                "DirectX to Renderer invalid call (Burst Mode) [ " + step + " ] " + "\n\r" +
                    "Would you like to terminate the application?",
                UZulMessageDlg::mtError, UPlatDialogs::mbYes | UPlatDialogs::mbNo);
            if (answer == UPlatDialogs::mrYes) UPlatApp::Halt(1);
        }
        UProfiler::WriteLog({"Renderer unexpected exception", e.what(), "try:", BurstCount, step}, 0, true, true);
        ++BurstCount;
        return false;
    }
    v.RenderTime = int32_t(UProfiler::ProfilerElapsed(1, "Render", false) / 1000);
    if (USettings::FullDebug) DrawDebugOverlay();
    if (FWindow) FScreen->Present(*FWindow);
    else FScreen->Flush();
    EdgeScroll();
    HasRendered = true;
    return true;
}

void TRenderer::DrawElements(std::string& step) {
    if (!Things) return;
    TRenderInfos& v = *Infos;
    for (int32_t i = 0; i < Things->Count(); ++i) {
        TThing& thing = *Things->Get(i);
        step = "Prep'ing Thing " + thing.Bitmap;
        if (OnStep) OnStep(step);
        if (thing.Bitmap == ".") continue;
        int32_t ox = 0, oy = 0;
        if (Librarian && !thing.Bitmap.empty()) Librarian->GetOffsets(thing.Bitmap, ox, oy);
        thing.X += ox;
        thing.Y += oy;
        int32_t x = thing.X, y = thing.Y, s = 100, q = 100;
        if (thing.Layer < RendererMapLayers) {
            x = int32_t(RendererScale(int64_t(thing.X) + v.ScrollX, v.Zoom));
            y = int32_t(RendererScale(int64_t(thing.Y) + v.ScrollY, v.Zoom));
            s = thing.Percent != 100 ? int32_t(RendererScale(thing.Percent, v.Zoom)) : v.Zoom;
            q = v.Zoom;
        } else if (thing.Layer == RendererHeldLayer) {
            s = q = v.Zoom;
        }
        const bool linear = q != 100 || s != 100;
        if (linear) FScreen->SetLinearFilter(true);
        const int32_t facing = RendererFacing(thing.Heading);
        const int32_t frame = thing.Frame == -1 ? FrameCount + x : thing.Frame;
        if (thing.Bitmap != "NothingBitmap.bmp" && Librarian)
            Librarian->Draw(thing.Bitmap, x, y, thing.Color, frame, facing, s);
        if (FScreen->LinearFilter()) FScreen->SetLinearFilter(false);
        for (int32_t k = 0; k < thing.Slaves.Count(); ++k) {
            TSlaveThing& slave = *thing.Slaves.Get(k);
            const std::string& name = slave.Bitmap;
            step = "Prep'ing Slave " + name;
            if (OnStep) OnStep(step);
            const int32_t sx = x + int32_t(RendererScale(slave.X, q)), sy = y + int32_t(RendererScale(slave.Y, q));
            const int32_t slaveFrame = slave.Frame == -1 ? FrameCount + sx : slave.Frame;
            if (name.empty() || name[0] != '&') {
                if (name != "NothingBitmap.bmp" && !name.empty() && Librarian)
                    Librarian->Draw(name, sx, sy, slave.Color, slaveFrame, facing,
                                    slave.Percent != 100 ? int32_t(RendererScale(slave.Percent, q)) : q);
            } else if (name.find("&CmdMapView&") != std::string::npos) {
                UGlobProc::TMapViewRect rect;
                UGlobProc::ParseCmdMapView(name, rect);
                CenterView(rect.X, rect.Y, rect.W, rect.H);
                continue;
            } else if (name.find("&Text&") != std::string::npos) {
                DrawText(sx, sy, slave.GetText(0), slave.ColorParams(0), slave.GetText(1));
            } else if (name.find("&SegmentList&") != std::string::npos) {
                TSegments* segments = slave.Objects.empty() ? nullptr : dynamic_cast<TSegments*>(slave.Objects[0]);
                if (segments && Librarian) Librarian->DrawSegments(*segments, slave.Params[4], slave.Params[5] == 1);
                if (segments && slave.Params[6] == 1) {
                    delete segments;
                    slave.Objects.clear();
                }
            } else if (name.find("&Texture&") != std::string::npos) {
                const TTriangles* source =
                    slave.Objects.empty() ? nullptr : dynamic_cast<const TTriangles*>(slave.Objects[0]);
                if (source) {
                    const std::string& picture = slave.GetText(0);
                    const UPlatScreen::TPlatTexture* texture = nullptr;
                    bool skip = false;
                    if (picture != "NothingBitmap.bmp") {
                        texture = Librarian ? Librarian->GetImage(picture) : nullptr;
                        skip = texture == nullptr;
                    }
                    if (!skip) {
                        TTriangles copy;
                        copy.Assign(*source, true);
                        copy.OffsetAndScale(float(v.ScrollX), float(v.ScrollY), q);
                        UDrawHelpers::DrawTexturedTriangles(copy, slave.ColorParams(0),
                                                            float(slave.Params[6] - slave.Params[4]),
                                                            float(slave.Params[7] - slave.Params[5]),
                                                            float(slave.Params[4]), float(slave.Params[5]), texture);
                    }
                }
            } else if (name.find("&Rectangle&") != std::string::npos) {
                UDrawHelpers::DrawRect(sx, sy, slave.Params[0], true, slave.ColorParams(6), slave.Params[1]);
                UDrawHelpers::DrawRect(sx, sy, slave.Params[0], false, slave.ColorParams(2), slave.Params[1]);
            } else if (name == "&PieChart&") {
                // P0 radius, P1 triangles a circle, P6 edge width, P7 and P8
                // the centre inside the element; P2..P5 the edge colour.
                UDrawHelpers::DrawPieChart(float(sx + RendererScale(slave.Params[7], q)),
                                           float(sy + RendererScale(slave.Params[8], q)),
                                           float(RendererScale(slave.Params[0], q)), slave.Params[1],
                                           slave.Params[6], slave.ColorParams(2), RendererPieSectors(slave));
            } else if (name == "&LineTo&") {
                UDrawHelpers::DrawLine(sx + int32_t(RendererScale(slave.Params[0], q)),
                                       sy + int32_t(RendererScale(slave.Params[1], q)),
                                       sx + int32_t(RendererScale(slave.Params[2], q)),
                                       sy + int32_t(RendererScale(slave.Params[3], q)), slave.ColorParams(4));
            }
            if (FScreen->LinearFilter()) FScreen->SetLinearFilter(false);
        }
    }
}

void TRenderer::DrawDebugOverlay() {
    DrawText(3, 156, "Full Debug:", UGlobProc::MakeARGB(244, 226, 171, 255), "0");
    UDrawHelpers::DrawRect(0, 170, 250, true, UGlobProc::MakeARGB(0, 0, 0, 128), 62);
    UDrawHelpers::DrawRect(0, 170, 250, false, UGlobProc::MakeARGB(255, 255, 255, 128), 62);
    const uint32_t red = UGlobProc::MakeARGB(255, 0, 0, 255);
    int32_t y = 172;
    auto line = [&](const std::string& text) {
        DrawText(5, y, text, red, "0");
        y += 12;
    };
    line(std::to_string(FrameRate ? FrameRate() : 0) + " FPS " + std::to_string(Infos->RenderTime) + " ms");
    line("Map x: " + std::to_string(MouseX - Infos->ScrollX) + " Map y: " + std::to_string(MouseY - Infos->ScrollY));
    if (FrameCount - DebugMessageFrame < 200) line(DebugMessage);
    if (USettings::aiFlushOnCalc) line("aiFlushOnCalc_");
}

// ---- Picking -------------------------------------------------------------------------------

int32_t TRenderer::GetThingUIDAtPos(int32_t x, int32_t y, std::string& name, bool skipDragged, bool skipGameElts) {
    int32_t result = UGameSim::MAINMAP;
    name = "NothingBitmap.bmp";
    if (!Things) return result;
    TRenderInfos& v = *Infos;
    Things->SortDown();
    enum { None, Element, Slave } hit = None;
    for (int32_t i = 0; i < Things->Count() && hit == None; ++i) {
        TThing& thing = *Things->Get(i);
        if (!thing.EventHandler || (skipDragged && thing.Dragged) || thing.Bitmap.empty()) continue;
        if (skipGameElts && dynamic_cast<TGameElt*>(&thing)) continue;
        const int32_t ex = thing.X, ey = thing.Y;
        int32_t ox = 0, oy = 0;
        if (Librarian) Librarian->GetOffsets(thing.Bitmap, ox, oy);
        const int32_t bw = int32_t(RendererScale(thing.GetWidth(), thing.Percent));
        const int32_t bh = int32_t(RendererScale(thing.GetHeight(), thing.Percent));
        int32_t px = x, py = y;
        if (thing.Layer < RendererMapLayers) {
            px = int32_t(std::trunc(double(x) / v.Zoom * 100)) - v.ScrollX;
            py = int32_t(std::trunc(double(y) / v.Zoom * 100)) - v.ScrollY;
        }
        const int32_t facing = RendererFacing(thing.Heading);
        for (int32_t k = 0; k < thing.Slaves.Count(); ++k) {
            const TSlaveThing& slave = *thing.Slaves.Get(k);
            if (!slave.EventHandler) continue;
            if (slave.Bitmap.find("&Text&") != std::string::npos) {
                UProfiler::WriteLog({"TRenderer.GetThingUIDAtPos", "SlaveThing, UID:", slave.StaticUID,
                                     "String Descriptor:", slave.Bitmap, "is either a text or a graphical command"},
                                    3);
                continue;
            }
            const int32_t sx = slave.X + ex - ox, sy = slave.Y + ey - oy;
            bool over;
            if (slave.Bitmap == "&PieChart&") {
                // A pie is hit inside its disc (P0 its radius, P7 and P8 its centre).
                const int64_t dx = px - (sx + slave.Params[7]), dy = py - (sy + slave.Params[8]);
                const int64_t r = slave.Params[0];
                over = r > 0 && dx * dx + dy * dy <= r * r;
            } else {
                const int32_t w = Librarian ? Librarian->GetTileWidth(slave.Bitmap) : 0;
                const int32_t h = Librarian ? Librarian->GetTileHeight(slave.Bitmap) : 0;
                over = sx <= px && px <= sx + w && sy <= py && py <= sy + h &&
                       !(Librarian && Librarian->IsTransparentAt(slave.Bitmap, px - sx, py - sy, FrameCount, facing));
            }
            if (over) {
                result = slave.StaticUID;
                name = slave.Bitmap;
                v.HoverSlaveUID = slave.StaticUID;
                v.HoverUID = thing.UID;
                hit = Slave;
                break;
            }
        }
        if (hit != None) break;
        if (ex <= px && px <= ex + bw - 1 && ey <= py && py <= ey + bh - 1 &&
            !(Librarian && Librarian->IsTransparentAt(thing.Bitmap, px - ex, py - ey, FrameCount, facing))) {
            result = thing.UID;
            name = thing.Bitmap;
            v.HoverSlaveUID = -1;
            v.HoverUID = thing.UID;
            hit = Element;
        }
    }
    if (hit == Element) SetDebugMessage("Thing: " + name + " " + std::to_string(result));
    else if (hit == Slave) SetDebugMessage("Slave: " + name + " " + std::to_string(result));
    else SetDebugMessage("On main map");
    Things->SortUp();
    return result;
}

// ---- Input ---------------------------------------------------------------------------------

void TRenderer::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    MouseDownTick = Clock();
    if (button == UPlatWindow::mbLeft) {
        const int32_t uid = GetThingUIDAtPos(x, y, Infos->HoverName, true, false);
        if (uid >= 0 && OnThingPressed) OnThingPressed({uid, 0});
        if (uid == UGameSim::MAINMAP) {
            Dragging = true;
            DragX = x;
            DragY = y;
        }
    } else if (button == UPlatWindow::mbMiddle) {
        ZoomBy(Infos->Zoom == 100 ? USettings::ZoomOut - 100 : -99);
    }
}

void TRenderer::MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    MouseDownTick = INT64_MAX;
    Dragging = false;
    const int32_t uid = GetThingUIDAtPos(x, y, Infos->HoverName, true, false);
    if (OnThingReleased) OnThingReleased({uid, button});
}

void TRenderer::MouseMove(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    MouseX = x;
    MouseY = y;
    Infos->MouseX = x;
    Infos->MouseY = y;
    const int32_t step = USettings::ScrollAmount / 4;
    if ((Dragging || x <= 5) && x - DragX >= 2) {
        Scroll(0, step, false);
        DragX = x;
    } else if ((Dragging || x >= ViewWidth - 5) && DragX - x >= 2) {
        Scroll(4, step, false);
        DragX = x;
    }
    if ((Dragging || y <= 5) && y - DragY >= 2) {
        Scroll(6, step, false);
        DragY = y;
    } else if ((Dragging || y >= ViewHeight - 5) && DragY - y >= 2) {
        Scroll(2, step, false);
        DragY = y;
    }
}

void TRenderer::MouseWheel(uint32_t shift, int32_t delta, int32_t x, int32_t y, bool& handled) {
    (void)shift;
    (void)x;
    (void)y;
    (void)handled;
    if (Infos->WheelZooms) ZoomBy(delta < 0 ? -USettings::BigDelta : USettings::BigDelta);
    else Infos->WheelDelta = delta;
}

namespace {

void RendererRecordKeys(TRenderInfos& v, uint32_t shift) {
    v.CtrlDown = (shift & UPlatWindow::ssCtrl) != 0;
    v.ShiftDown = (shift & UPlatWindow::ssShift) != 0;
    v.AltDown = (shift & UPlatWindow::ssAlt) != 0;
    v.ShiftState = uint8_t(shift);
}

} // namespace

void TRenderer::KeyDown(int32_t& key, uint32_t shift) {
    TRenderInfos& v = *Infos;
    RendererRecordKeys(v, shift);
    v.KeyDown = uint16_t(key);
    const bool shiftKey = (shift & UPlatWindow::ssShift) != 0, ctrl = (shift & UPlatWindow::ssCtrl) != 0;
    switch (key) {
    case RendererKeyPageUp:
        if (shiftKey && !ctrl) {
            if (USettings::BrigthnessLevel < 0) USettings::BrigthnessLevel += 5;
        } else if (shiftKey && ctrl) {
            if (USettings::MapBrigthness < 0) USettings::MapBrigthness += 5;
        } else {
            ZoomBy(-USettings::SmlDelta);
        }
        break;
    case RendererKeyPageDown:
        if (shiftKey && !ctrl) {
            if (USettings::BrigthnessLevel > -255) USettings::BrigthnessLevel -= 5;
        } else if (shiftKey && ctrl) {
            if (USettings::MapBrigthness > -255) USettings::MapBrigthness -= 5;
        } else {
            ZoomBy(USettings::SmlDelta);
        }
        break;
    case RendererKeyEnd: ZoomBy(-99); break;
    case RendererKeyUp: Scroll(6, USettings::ScrollAmount / 2, false); break;
    case RendererKeyDown: Scroll(2, USettings::ScrollAmount / 2, false); break;
    case RendererKeyRight: Scroll(4, USettings::ScrollAmount / 2, false); break;
    case RendererKeyLeft: Scroll(0, USettings::ScrollAmount / 2, false); break;
    default: break;
    }
}

void TRenderer::KeyUp(int32_t& key, uint32_t shift) {
    RendererRecordKeys(*Infos, shift);
    Infos->KeyUp = uint16_t(key);
}

// ---- View ----------------------------------------------------------------------------------

void TRenderer::ZoomBy(int32_t delta) {
    TRenderInfos& v = *Infos;
    const int32_t cx = int32_t(int64_t(ViewWidth / 2) * 100 / v.Zoom) - v.ScrollX;
    const int32_t cy = int32_t(int64_t(ViewHeight / 2) * 100 / v.Zoom) - v.ScrollY;
    int32_t zoom = 100;
    if (delta != -99) {
        if (USettings::ZoomOut < 2) USettings::ZoomOut = 2;
        if (USettings::ZoomIn < 100) USettings::ZoomIn = 100;
        zoom = std::clamp(v.Zoom + delta, USettings::ZoomOut, std::max(USettings::ZoomOut, USettings::ZoomIn));
    }
    v.Zoom = zoom;
    v.ScrollX = int32_t(int64_t(ViewWidth / 2) * 100 / zoom) - cx;
    v.ScrollY = int32_t(int64_t(ViewHeight / 2) * 100 / zoom) - cy;
    v.ZoomChanged = true;
}

void TRenderer::Scroll(int32_t direction, int32_t amount, bool accelerate) {
    TRenderInfos& v = *Infos;
    if (!v.ScrollEnabled) return;
    const int32_t step = v.GetScrollStep(amount, accelerate);
    ScrollStep = step;
    v.LastActivityTick = Clock();
    switch (direction) {
    case 0: v.ScrollX += step; break;
    case 4: v.ScrollX -= step; break;
    case 6: v.ScrollY += step; break;
    case 2: v.ScrollY -= step; break;
    default: break;
    }
    v.ViewChanged = true;
}

void TRenderer::EdgeScroll() {
    TRenderInfos& v = *Infos;
    if (!v.ScrollEnabled) return;
    const int64_t now = Clock();
    if (MouseX > 5 && MouseX < ViewWidth - 5 && MouseY > 5 && MouseY < ViewHeight - 5) EdgeTimer = now;
    if (now < EdgeTimer + USettings::ScrollDelay) {
        v.ScrollSpeed = 0;
        return;
    }
    if (v.ScrollSpeed < USettings::ScrollAmount) v.ScrollSpeed += USettings::ScrollIncrease;
    if (MouseX <= 5) Scroll(0, USettings::ScrollAmount, true);
    else if (MouseX >= ViewWidth - 5) Scroll(4, USettings::ScrollAmount, true);
    if (MouseY <= 5) Scroll(6, USettings::ScrollAmount, true);
    else if (MouseY >= ViewHeight - 5) Scroll(2, USettings::ScrollAmount, true);
}

void TRenderer::CenterView(int32_t x, int32_t y, int32_t w, int32_t h) {
    (void)w;
    (void)h;
    TRenderInfos& v = *Infos;
    if (x != -1) v.ScrollX = int32_t(int64_t(ViewWidth / 2) * 100 / v.Zoom) - x;
    if (y != -1) v.ScrollY = int32_t(int64_t(ViewHeight / 2) * 100 / v.Zoom) - y;
    v.ViewChanged = true;
}
