// The researches a faction knows, with their progress (0 to 100, 100 being
// mastered), and their one-line form.
//
// One-line form of an item, eleven "|" fields: UID, kind, name, progress,
// turn known, turn mastered, "1" or "0" for the boost request, then "PH1" to
// "PH4". The list is every item's form followed by "&" (empty for no item).
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"

#include <cstdint>
#include <memory>
#include <string>

class TFaction;
class TGameSim;
class TResearchDef;
class TResearchList;

// The research traces: a class without instances.
class TResearch {
public:
    // The values as one entry of the host log with the severity, only when
    // Verbosity_Tech is on.
    static void Log(const TLogValues& values, int32_t severity, bool flush = false);
};

class TResearchItem : public TUIDObject {
public:
    explicit TResearchItem(TResearchList* owner);

    TResearchList* Owner; // not saved
    int32_t Progress = 0;
    int32_t TurnKnown = -1;
    int32_t TurnMastered = -1;
    bool BoostRequested = false;

    // The item's form; an empty name becomes "RI" and every "&" of the name
    // "_" first, in the item too.
    std::string Serialize();
    // Fills the item from an eleven-field form (progress taken as it
    // stands); any other form is logged as critical and leaves it unchanged.
    bool UnSerialize(const std::string& text);
    bool IsMastered() const { return Progress == 100; }

    // Progress := value within 0..100.
    void SetProgress(int32_t value);
    // Below the definition's MaxPerc the progress becomes min(value, MaxPerc)
    // (else it stays); then it is raised to MinPerc and cut to 100. Without
    // a definition it is only held within 0..100.
    void SetProgressCapped(int32_t value);
    // Progress + amount within 0..100.
    void AddProgress(int32_t amount);
    // The definition of the UID in the world's research database (an unknown
    // UID is logged by the database).
    TResearchDef* GetDef() const;
    // The owning faction's world root; logged as critical when there is none,
    // unless silent.
    TGameSim* GetGameSim(bool silent) const;
    // The descriptions of the definition's FacModAdd groups, in list order.
    std::string GetFacModAddText() const;
    // Applies the mastered research to the owning faction: the definition's
    // faction modifier groups added and removed, the modifier table rebuilt.
    // The event named by Triggers is run by the script engine (runScript).
    void ApplyEffects(bool runScript);
};

class TResearchList : public TObjectList<TResearchItem> {
public:
    explicit TResearchList(TFaction* faction) : Faction(faction) {}

    TFaction* Faction;
    const std::string Caption = "Factional Research Items";

    // A new item at its start values, owned and appended.
    TResearchItem* AddNewItem();
    std::string Serialize();
    // Rebuilds the list from its form; an item that does not read empties
    // the list (logged as critical) and gives false. A mastered item read
    // with a boost request loses the request.
    bool UnSerialize(const std::string& text);

    // The first item of the research UID, or nothing.
    TResearchItem* Fetch(int32_t uid) const;
    bool IsKnown(int32_t uid) const { return Fetch(uid) != nullptr; }
    // An item of the UID at 100.
    bool IsMastered(int32_t uid) const;
    // The owning faction's world root; logged as critical when there is none,
    // unless silent.
    TGameSim* GetGameSim(bool silent) const;
};
