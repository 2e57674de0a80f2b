// Message keywords: the event's prepared message (GenMsg), general messages
// of their own line, multiple-choice events and pop-up texts, posted to the
// selected faction or, for broadcasts, to every faction; and the flag that
// makes GenMsg ignore a message without a focus region.
#include "script/UScriptEngine.h"

#include "affairs/UGameEvent.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

namespace {

// Compared with an upper-cased tag, so this text must itself stay in upper case.
const std::string MsgCommonFactionTag = "CMN";

// Calls the poster for every faction of the world root, in list order.
template <class F> void MsgForEveryFaction(TGameSim* sim, F&& post) {
    // A missing simulation or faction list means that nobody gets the message; no error is raised.
    if (TFactions* factions = sim ? sim->Factions() : nullptr)
        for (int32_t i = 0; i < factions->Count(); ++i) post(*factions->Get(i));
}

bool MsgIsCommonFaction(const TFaction* faction) {
    // No faction, or a faction without a definition, does not count as the common one.
    const TFactionDef* def = faction ? faction->GetFactionDef() : nullptr;
    return def && ZUProcUtils::UpperAsciiText(def->FactionTag) == MsgCommonFactionTag;
}

// The title with its first placeholder replaced by the region name.
std::string MsgTitleFor(const std::string& title, const std::string& regionName) {
    return ULocalize::FormatLoc(title, {regionName});
}

} // namespace

// Posts the message held in EventMessage, which is engine state filled before this call; the
// parameters are ignored. Only the focus region and the display type are written here.
int32_t TScriptEngine::GenMsg(const std::vector<std::string>&) {
    if (!SelectedFaction && !MsgBroadcast) {
        AddReportLine({"[WARNING] GenMsg: No Selected Faction and not a broadcast, exiting."});
        return 0;
    }
    TEventMessage& m = EventMessage;
    std::string regionName;
    if (SelectedRegion) {
        m.MsgRegionFocus = SelectedRegion->UID;
        regionName = SelectedRegion->GetName();
    } else {
        // The focus is overwritten on each call, so a region left over from an earlier message
        // cannot stick to this one.
        m.MsgRegionFocus = -1;
    }
    // This return comes before the display type is cleared, so the prepared message stays pending
    // and a later GenMsg with a region selected can still post it.
    if (MsgNeedsRegion && m.MsgRegionFocus == -1) {
        AddReportLine({"[WARNING] Message generation ignored, no focus region and flag MsgNeedRegion set to ON."});
        return 0;
    }
    // Zero means that no message is pending. As the type is cleared at the end, a second GenMsg in
    // a row posts nothing until a new type is set.
    if (m.MsgDisplayType != 0) {
        // The filled title goes into a local, so EventMessage keeps its placeholder, and the
        // report lines below show the unfilled title.
        const std::string title = MsgTitleFor(m.MsgTitle, regionName);
        const auto post = [&](TFaction& faction) {
            faction.GetGameEvents().MakeGenMsgEvent(title, m.MsgFlavorText, m.MsgImage, m.MsgDisplayType,
                                                    m.MsgRegionFocus, m.MsgSound, false, "", "", "", "");
        };
        // The broadcast flag wins over a selected faction, and this branch writes no report line.
        if (MsgBroadcast) {
            MsgForEveryFaction(Sim, post);
        } else {
            // The first check guarantees a faction here, since a call without one gets past it
            // only as a broadcast.
            post(*SelectedFaction);
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            if (m.MsgRegionFocus == -1)
                AddReportLine({"Flavor Message Generated:", m.MsgTitle, "no focus region"});
            else
                AddReportLine({"Flavor Message Generated:", m.MsgTitle, "Region", m.MsgRegionFocus,
                               defs && defs->IsRegion(m.MsgRegionFocus) ? defs->Get(m.MsgRegionFocus)->Name
                                                                        : std::string()});
        }
    }
    // Marks the message as used, whether or not there was anything to post.
    m.MsgDisplayType = 0;
    return 0;
}

// Takes the whole message from its own line and leaves EventMessage alone. It also ignores
// MsgBroadcast and MsgNeedsRegion: having no faction selected, or the common one, is what makes it
// a broadcast.
int32_t TScriptEngine::GenTextMsg(const std::vector<std::string>& params) {
    const bool broadcast = !SelectedFaction || MsgIsCommonFaction(SelectedFaction);
    if (broadcast) AddReportLine({"GenTextMsg: This is a broadcast."});
    const int32_t focus = SelectedRegion ? SelectedRegion->UID : -1;
    const std::string regionName = SelectedRegion ? SelectedRegion->GetName() : std::string();
    // The count must be settled before params[4] and the others are read.
    if (params.size() != 5) {
        AddReportLine({"=> GenTextMsg need 5 params: Title, DisplayType, FlavorText, ImageID, SoundID"});
        return 1;
    }
    const std::string& soundText = params[4];
    // An empty text or exactly "NULL" in capitals gives -1; other texts are read as a number with
    // 0 as the fallback.
    const int32_t sound = soundText == "NULL" || soundText.empty() ? -1 : ZUProcUtils::SafeStrToInt(soundText, true, 0);
    // The title is localized first and only then gets the region name, since the placeholder may
    // be in the localized text. The flavor text and image are handed over as written.
    const std::string title = MsgTitleFor(ULocalize::Localize(params[0]), regionName);
    const int32_t displayType = ZUProcUtils::SafeStrToInt(params[1], true, 0);
    // One poster serves both branches below, so the selected faction and a broadcast get the same
    // message.
    const auto post = [&](TFaction& faction) {
        faction.GetGameEvents().MakeGenMsgEvent(title, params[2], params[3], displayType, focus, sound, false, "", "",
                                                "", "");
    };
    if (!broadcast) {
        post(*SelectedFaction);
        AddReportLine({"GenTextMsg Message Generated:", params[0]});
    } else {
        MsgForEveryFaction(Sim, post);
        AddReportLine({"GenTextMsg Message Broadcasted:", params[0]});
    }
    return 0;
}

int32_t TScriptEngine::GenMCEvent(const std::vector<std::string>& params) {
    if (params.size() != 2) {
        AddReportLine({"=> GenMCEvent need 2 params: Title, EventID"});
        return 1;
    }
    // A missing faction counts as an error here, whereas GenMsg warns and returns 0.
    if (!SelectedFaction) {
        AddReportLine({"[Warning] GenMCEvent: No Selected Faction"});
        return 1;
    }
    SelectedFaction->GetGameEvents().MakeMultiChoiceEvent(params[0], params[1]);
    return 0;
}

namespace {

// PopUpText and PopUpAdvText: their checks, the post to the top of the
// selected faction's list and the report, under the keyword's name.
using TPopUpPoster = TGameEvent* (TGameEvents::*)(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&, int32_t, bool);

// The poster is a member pointer of TGameEvents, so both pop-up keywords share these checks and
// differ only in the method called. The first failed check ends the call, so a line never counts
// more than one error.
int32_t ScriptPostPopUp(TScriptEngine& engine, const std::vector<std::string>& params, const std::string& keyword,
                  TPopUpPoster poster) {
    if (!engine.SelectedFaction) {
        engine.AddReportLine({"[Warning] " + keyword + ": No Selected Faction"});
        return 1;
    }
    // The message lists six parameters, and the post below reads params[0] to params[5], so the
    // count must be exact.
    if (params.size() != 6) {
        engine.AddReportLine(
            {"=> " + keyword + " need 6 params: Title, DisplayType, Verbosity, FlavorText, ImageID, SoundID"});
        return 1;
    }
    // Title, display type as written, verbosity, text, image and sound.
    (engine.SelectedFaction->GetGameEvents().*poster)(params[0], params[1], params[2], params[3], params[4],
                                                      ZUProcUtils::SafeStrToInt(params[5], true, 0), true);
    engine.AddReportLine({keyword + " Message Generated:", params[0]});
    return 0;
}

} // namespace

int32_t TScriptEngine::PopUpText(const std::vector<std::string>& params) {
    return ScriptPostPopUp(*this, params, "PopUpText", &TGameEvents::MakePopUpTextEvent);
}

int32_t TScriptEngine::PopUpAdvText(const std::vector<std::string>& params) {
    return ScriptPostPopUp(*this, params, "PopUpAdvText", &TGameEvents::MakePopUpAdvTextEvent);
}

int32_t TScriptEngine::MsgNeedRegion(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> MsgNeedRegion: Syntax is MsgNeedRegion = [1 or 0]"});
        return 1;
    }
    // Exactly "1" switches the flag on; other texts, such as "true" or "1 " with a trailing space,
    // switch it off without an error. GenMsg is the message keyword here that obeys it.
    MsgNeedsRegion = params[0] == "1";
    AddReportLine({"MsgNeedRegion set to ", MsgNeedsRegion});
    return 0;
}
