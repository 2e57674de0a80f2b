// The keywords of the map's hazards and graphics and of how a faction
// shows itself: map hazards laid on areas and lifted, dynamic graphics
// drawn in a region and removed, and the selected faction's display tag,
// names, force names and colours.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/UMapAleas.h"
#include "world/URegionCommon.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Numbers in these keywords are read through this one helper, so UIDs, coordinates and layers are
// converted the same way.
int32_t DispInt(const std::string& text) {
    return ZUProcUtils::SafeStrToInt(text, true, 0);
}

// The error line of a keyword; one error.
int32_t DispRefuse(TScriptEngine& engine, const TLogValues& values) {
    // The returned 1 serves as the caller's error count, so a keyword can refuse a line in a
    // single return statement. The texts passed here carry "=>", the mark that makes AddReportLine
    // save the report.
    engine.AddReportLine(values);
    return 1;
}

TRegionCmn* DispCommon(const TScriptEngine& engine, int32_t uid) {
    // Null stands for a missing world, a missing region list or a UID for which the list gives
    // nothing; the callers refuse the line in each of these cases.
    TRegionCmns* commons = engine.World() ? engine.World()->RegionCmns() : nullptr;
    return commons ? commons->Get(uid) : nullptr;
}

// SetFacDisplayNames, SetFacDisplayFrcNames and SetFacDisplayColors: the
// faction's text of `fields` fields rebuilt from the parameters, what it
// had resolved from the former text forgotten.
int32_t DispFacTexts(TScriptEngine& engine, const std::vector<std::string>& params,
                     const std::string& keyword, size_t fields, std::string TFaction::*text,
                     const TLogValues& syntax, const std::string& label) {
    // The faction is checked before the field count, so a line wrong in both ways reports only the
    // missing faction. Nothing is changed unless both checks pass.
    TFaction* faction = engine.SelectedFaction;
    if (!faction) return DispRefuse(engine, {"=> " + keyword + ": No faction selected"});
    if (params.size() != fields) {
        // Each syntax entry becomes a report line of its own, yet the keyword still counts as one
        // error.
        for (const TLogValue& line : syntax)
            engine.AddReportLine({line});
        return 1;
    }
    // Every field is closed by a bar, the last one too: Red, Blue and Green become
    // "Red|Blue|Green|". An empty parameter still leaves its bar, so the fields after it keep
    // their place.
    std::string value;
    for (const std::string& param : params)
        value += param + "|";
    // The member pointer picks which text of the faction is replaced, which lets three keywords
    // share this code. The caches must go together with the old text, or the faction could keep
    // showing what it resolved from it.
    faction->*text = value;
    faction->ClearDisplayCaches();
    if (label.empty())
        engine.AddReportLine({keyword + ":", faction->GetName(), value});
    else
        engine.AddReportLine({keyword + ":", faction->GetName(), label, value});
    return 0;
}

} // namespace

int32_t TScriptEngine::AddMapAlea(const std::vector<std::string>& params) {
    if (params.size() != 3)
        return DispRefuse(*this,
                          {"=> Syntax needs 3 parameters: AddMapAlea = <AreaUID_or_neg_number>; <Type of "
                           "Alea>; <Already Active>"});
    // Without a world or a hazard list the keyword does nothing, writes no line and counts no
    // error.
    TMapAleas* hazards = World() ? World()->MapAleas() : nullptr;
    if (!hazards) return 0;
    const int32_t area = DispInt(params[0]), type = DispInt(params[1]);
    // A pair of area and type that is already there is not added a second time. The repeat gives a
    // warning and returns 0, so a script may run the same line again without raising its error
    // count.
    if (hazards->Exists(area, type)) {
        AddReportLine({"[WARNING] Can't AddMapAlea", "AreaUID/Type of Alea", area, type,
                       "as an identical entry already exists."});
        return 0;
    }
    // Only the exact text "1" makes the hazard start active; "01" or "true" leave it inactive. The
    // new object is handed over to the list as a unique pointer.
    hazards->Add(std::make_unique<TMapAlea>(hazards, params[2] == "1", area, type));
    AddReportLine({"AddMapAlea", "Added an entry, AreaUID/DefUID", area, type});
    return 0;
}

int32_t TScriptEngine::RemMapAlea(const std::vector<std::string>& params) {
    if (params.size() != 2)
        return DispRefuse(*this, {"=> Syntax needs 2 parameters: RemMapAlea =", "<MapArea>; <Type of Alea>"});
    TMapAleas* hazards = World() ? World()->MapAleas() : nullptr;
    const int32_t area = DispInt(params[0]), type = DispInt(params[1]);
    // A missing hazard list and a pair that is not in it end in the same warning, and neither
    // counts as an error.
    if (hazards && hazards->Remove(area, type))
        AddReportLine({"RemMapAlea", "Removed entry, AreaUID/TypeUID", area, type});
    else
        AddReportLine({"[WARNING] Can't RemMapAlea", "AreaUID/TypeUID", area, type,
                       "as no identical entry already exists."});
    return 0;
}

int32_t TScriptEngine::AddDynGraphic(const std::vector<std::string>& params) {
    if (params.size() != 7 && params.size() != 8)
        return DispRefuse(*this,
                          {"=> AddDynamicGraphic, Wrong number of parameters, syntax is: AddDynGraphic = "
                           "<RgnUID>;<ImageName>;<AltWeatherImgName>;<TerrainUID>;<CooX>;<CooY>;<Tooltip>"});
    const int32_t uid = DispInt(params[0]);
    TRegionCmn* common = DispCommon(*this, uid);
    if (!common) return DispRefuse(*this, {"=> AddDynamicGraphic, Invalid region UID:", uid});
    // The eighth parameter is optional and sets the layer; with seven parameters the graphic goes
    // on layer 1.
    const int32_t layer = params.size() == 8 ? DispInt(params[7]) : 1;
    // The word NULL must be in capitals to match; it is passed on as terrain -1.
    const int32_t terrain = params[3] == "NULL" ? -1 : DispInt(params[3]);
    const int32_t x = DispInt(params[4]), y = DispInt(params[5]);
    common->AddDynGraphic(params[1], params[2], terrain, x, y, params[6], layer);
    AddReportLine({"AddDynamicGraphic", uid, common->Name, "Dynamic Graphic is now:",
                   params[1] + ", " + params[2] + ", " + std::to_string(terrain) + ", " + std::to_string(x) +
                       ", " + std::to_string(y) + ", " + params[6] + "Layer " + std::to_string(layer)});
    return 0;
}

int32_t TScriptEngine::RemDynGraphic(const std::vector<std::string>& params) {
    if (params.size() != 2)
        return DispRefuse(*this,
                          {"=> RemDynamicGraphic, Wrong number of parameters, syntax is: RemDynGraphic = "
                           "<RgnUID>;<Image>"});
    const int32_t uid = DispInt(params[0]);
    TRegionCmn* common = DispCommon(*this, uid);
    if (!common) return DispRefuse(*this, {"=> RemDynamicGraphic, Invalid region UID:", uid});
    // Only the image name is passed, so coordinates or terrain cannot single out one of several
    // graphics that share an image.
    common->RemoveDynGraphic(params[1]);
    AddReportLine({"RemDynamicGraphic", uid, common->Name,
                   "All Dynamic Graphics using this image:", params[1], "in the region deleted."});
    return 0;
}

int32_t TScriptEngine::ChgFacDisplayTag(const std::vector<std::string>& params) {
    // Errors are added up here instead of returning at the first, so one run shows them together:
    // with no faction selected and the tag "AB" the result is 2.
    int32_t errors = 0;
    if (params.size() != 1) {
        AddReportLine(
            {"=> ChgFacDisplayTag, Wrong number of parameters, syntax is: ChgFacDisplayTag = <NewTag>"});
        ++errors;
    }
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> ChgFacDisplayTag command, no faction selected"});
        ++errors;
    }
    // The length is tested only when there is exactly one parameter, so params[0] exists. size()
    // counts bytes, so a letter stored in two bytes counts as two.
    if (params.size() == 1 && params[0].size() != 3) {
        AddReportLine({"=> ChgFacDisplayTag command, Display Tag is not a 3 characters string."});
        ++errors;
    }
    // The null test above only counts, so this return is what keeps a null faction or a missing
    // tag from being used below.
    if (errors > 0) return errors;
    faction->DisplayTagText = params[0];
    AddReportLine({"ChgFacDisplayTag", faction->GetName(), "Display Tag is now", params[0]});
    return 0;
}

int32_t TScriptEngine::SetFacDisplayNames(const std::vector<std::string>& params) {
    // The 6 is what the parameter count is checked against, so it has to change together with the
    // syntax text and the label.
    return DispFacTexts(
        *this, params, "SetFacDisplayNames", 6, &TFaction::NameText,
        {"=> SetFacDisplayNames: The correct syntax is SetFacDisplayNames = "
         "Name|ShortName|Text|AdjectiveM|AdjectiveF|PopName. Also you should not use aliases (no $)."},
        "has now these data for its 6 DisplayNames");
}

int32_t TScriptEngine::SetFacDisplayFrcNames(const std::vector<std::string>& params) {
    // The syntax comes as two entries, each with its own "=>", because they are reported as
    // separate lines.
    return DispFacTexts(
        *this, params, "SetFacDisplayFrcNames", 15, &TFaction::GroupNamesText,
        {"=> SetFacDisplayFrcNames: The correct syntax is SetFacDisplayFrcNames = "
         "LandHQSName|LandFrcName|LandDetName|NavFrcName|NavLdrName|Leader3Force|Leader2Force|Leader1Force|",
         "=> "
         "Leader3ColoForce|Leader2ColoForce|Leader1ColoForce|ColoName|SmallCombiName|MedCombiName|"
         "LargeCombiName. "
         "Also you should not use aliases (no $)."},
        "has now these data for its 15 DisplayForceNames");
}

int32_t TScriptEngine::SetFacDisplayColors(const std::vector<std::string>& params) {
    // The empty label selects the shorter report line, with only the faction's name and the stored
    // text.
    return DispFacTexts(
        *this, params, "SetFacDisplayColors", 3, &TFaction::ColorText,
        {"=> SetFacDisplayColors: The correct syntax is SetFacDisplayColors = "
         "Color|SecColor|MinimapColor. Also you should use unparsable aliases (no $) and no data as "
         "in 150|25|175|255 to indicate a color."},
        "");
}
