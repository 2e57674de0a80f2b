// The object builder's keywords: the creation keywords open an object of a
// kind (and may bind a script name to the UID it will get), the setters
// fill in its values, and Apply (UScriptApply.cpp) creates it.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UStrucDef.h"
#include "turn/UGameSim.h"

namespace UScriptBuilder {

// The one-parameter setters' shared count check: false (and the count error
// reported) unless the line has exactly one parameter.
bool CheckOne(TScriptEngine& engine, const std::vector<std::string>& params, const char* errorText) {
    // A caller may read params[0] only after a true result; a false one means the error is already
    // reported and the caller just returns 1.
    if (params.size() == 1) return true;
    engine.AddReportLine({errorText, int32_t(params.size())});
    return false;
}

// Surrounding spaces are dropped first. Text that is no integer reads as 0 without a report, so
// the setters built on this raise an error only for a wrong count.
int32_t ReadInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(text), true, 0); }

// Stores the one parameter read as an integer into the field; the error count.
int32_t SetInt(TScriptEngine& engine, const std::vector<std::string>& params, const char* errorText,
               int32_t& field) {
    // On a wrong count the field keeps the value it had.
    if (!CheckOne(engine, params, errorText)) return 1;
    field = ReadInt(params[0]);
    return 0;
}

// Works like SetInt, but the text is stored exactly as passed, without trimming, so spaces around
// a name survive.
int32_t SetText(TScriptEngine& engine, const std::vector<std::string>& params, const char* errorText,
                std::string& field) {
    if (!CheckOne(engine, params, errorText)) return 1;
    field = params[0];
    return 0;
}

} // namespace UScriptBuilder

// Shared by all the creation keywords. The kind in braces is a key that SetType compares
// literally, so the spelling must agree. Opening a second object only reports the switch and
// replaces the kind; values stored by earlier setters are not reset here.
int32_t TScriptEngine::CreateObject(const std::string& kind, const std::vector<std::string>& params) {
    if (!ObjectKind.empty()) AddReportLine({"=> CreateObject, was working on a", ObjectKind, "switching to another object"});
    ObjectKind = kind;
    if (params.empty()) return 0;
    // A subunit's parameter is a count, not a script name: "3" stores 3 in ObjectCount and binds
    // nothing. Without a parameter the method has already returned, and ObjectCount stays as it
    // was.
    if (kind == "{SubUnit}") {
        int32_t count = 1;
        ZUProcUtils::TryStrToIntDef(params[0], count, 1);
        ObjectCount = count;
        return 0;
    }
    // The UID is drawn now, before the object exists, so that the name can be bound to it at once
    // and later script lines can use the name.
    const int32_t uid = UGlobProc::MakeGameUID(-2, true);
    AddBinding(params[0], {std::to_string(uid)});
    // The same name and UID are also queued, since the binding alone does not tell that the object
    // is still to be created.
    PendingObjectNames.emplace_back(params[0], uid);
    return 0;
}

int32_t TScriptEngine::CreateGroup(const std::vector<std::string>& params) { return CreateObject("{Group}", params); }

// Shares the "{Unit}" kind with CustomUnit; ObjectCustom is all that tells the two apart, so both
// keywords must set it, or a value from an earlier unit would carry over.
int32_t TScriptEngine::CreateUnit(const std::vector<std::string>& params) {
    ObjectCustom = false;
    return CreateObject("{Unit}", params);
}

int32_t TScriptEngine::CustomUnit(const std::vector<std::string>& params) {
    ObjectCustom = true;
    return CreateObject("{Unit}", params);
}

int32_t TScriptEngine::CreateSubUnit(const std::vector<std::string>& params) {
    return CreateObject("{SubUnit}", params);
}

int32_t TScriptEngine::CreateStruc(const std::vector<std::string>& params) {
    return CreateObject("{Structure}", params);
}

int32_t TScriptEngine::CreatePop(const std::vector<std::string>& params) { return CreateObject("{Pop}", params); }

// The trimmed text goes to ParseKind along with ObjectDomain, and its result is returned as this
// keyword's error count.
int32_t TScriptEngine::SetKind(const std::vector<std::string>& params) {
    if (!UScriptBuilder::CheckOne(*this, params, "=> SetKind command, erroneous number of params")) return 1;
    return ParseKind(ZUProcUtils::Trim(params[0]), ObjectDomain);
}

int32_t TScriptEngine::SetCommit(const std::vector<std::string>& params) {
    return UScriptBuilder::SetInt(*this, params, "=> SetSpecialCommit command, erroneous number of params",
                                  ObjectCommit);
}

int32_t TScriptEngine::GMEParam(const std::vector<std::string>& params) {
    return UScriptBuilder::SetText(*this, params, "=> SetGMEParams command, erroneous number of params",
                                   ObjectGMEParam);
}

int32_t TScriptEngine::SetName(const std::vector<std::string>& params) {
    return UScriptBuilder::SetText(*this, params, "=> SetName command, erroneous number of params", ObjectName);
}

int32_t TScriptEngine::FlavorName(const std::vector<std::string>& params) {
    return UScriptBuilder::SetText(*this, params, "=> SetFlavorName command, erroneous number of params",
                                   ObjectFlavorName);
}

// Takes any number of names and replaces the former text. A bar follows every name, the last
// included: "A" and "B" give "A|B|", and no parameters give an empty text.
int32_t TScriptEngine::SUFlavorName(const std::vector<std::string>& params) {
    ObjectSUFlavorName.clear();
    for (const std::string& param : params) ObjectSUFlavorName += param + "|";
    return 0;
}

// A numeric type is stored for any kind of object, without a look-up in a table. A name is
// resolved for structures only. On every error path ObjectType keeps its former value.
int32_t TScriptEngine::SetType(const std::vector<std::string>& params) {
    if (!UScriptBuilder::CheckOne(*this, params, "=> SetType command, erroneous number of params")) return 1;
    const std::string text = ZUProcUtils::Trim(params[0]);
    if (ZUProcUtils::IsNumeric(text)) {
        ObjectType = ZUProcUtils::SafeStrToInt(text, true, 0);
        return 0;
    }
    if (ObjectKind != "{Structure}") {
        AddReportLine({"=> SetType command", "Unknown identifier (check if Alias is OK):", params[0],
                       "This kind of object", ObjectKind, "must have his identifier specified as a numeric"});
        return 1;
    }
    // Both sides are upper-cased, so "Fort" finds a definition named "FORT". The first match in
    // table order wins.
    const std::string wanted = ZUProcUtils::UpperAsciiText(text);
    if (const TStrucDefs* defs = UStrucDef::StrucDefs)
        for (int32_t i = 0; i < defs->Count(); ++i)
            if (const TStrucDef* def = defs->Get(i); def && ZUProcUtils::UpperAsciiText(def->Name) == wanted) {
                ObjectType = def->UID;
                return 0;
            }
    // Also reached when no structure table is loaded, as no name can then be resolved.
    AddReportLine({"=> SetType command, unable to convert the string", params[0],
                   "into a valid structure identifier"});
    return 1;
}

int32_t TScriptEngine::SetHealth(const std::vector<std::string>& params) {
    return UScriptBuilder::SetInt(*this, params, "=> SetHealth command, erroneous number of params", ObjectHealth);
}

int32_t TScriptEngine::SetCohesion(const std::vector<std::string>& params) {
    return UScriptBuilder::SetInt(*this, params, "=> SetCohesion command, erroneous number of params",
                                  ObjectCohesion);
}

int32_t TScriptEngine::SetLevel(const std::vector<std::string>& params) {
    return UScriptBuilder::SetInt(*this, params, "=> SetLevel command, erroneous number of params", ObjectLevel);
}

// Writes the same ObjectCount as the parameter of CreateSubUnit, so whichever line comes later
// decides.
int32_t TScriptEngine::NumCreate(const std::vector<std::string>& params) {
    return UScriptBuilder::SetInt(*this, params, "=> SetNumCreate command, erroneous number of params", ObjectCount);
}

int32_t TScriptEngine::SetEntrench(const std::vector<std::string>& params) {
    return UScriptBuilder::SetInt(*this, params, "=> SetEntranch command, erroneous number of params",
                                  ObjectEntrench);
}

// Exactly "1" turns the flag on; any other text turns it off without an error.
int32_t TScriptEngine::InCS(const std::vector<std::string>& params) {
    if (!UScriptBuilder::CheckOne(*this, params, "=> SetInCS command, erroneous number of params")) return 1;
    ObjectInCS = params[0] == "1";
    return 0;
}

// A slash marks a date; anything else is read as a plain number and stored unchanged.
int32_t TScriptEngine::FixType(const std::vector<std::string>& params) {
    if (!UScriptBuilder::CheckOne(*this, params, "=> SetFixType command, erroneous number of params")) return 1;
    if (params[0].find('/') == std::string::npos) {
        ObjectFixType = UScriptBuilder::ReadInt(params[0]);
        return 0;
    }
    const TGameSim* world = World();
    // A date is stored as its distance from the current turn: a date falling on turn 120 gives 20
    // when the current turn is 100, and a past date gives a negative number. Without a world
    // nothing is subtracted.
    ObjectFixType = UGlobProc::DateToTurn(ZUProcUtils::Trim(params[0])) - (world ? world->CurrentTurn : 0);
    return 0;
}
