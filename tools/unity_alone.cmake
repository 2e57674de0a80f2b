# Sources compiled on their own in a unity build (ENGINE_UNITY): each keeps a
# file-local name (a constant, a helper, a fixture) that another file of its
# folder also declares, or an overload that would meet another file's and
# change which one a call picks. Giving such names one owner takes a file off
# this list; a new file whose local names meet another's goes on it (the unity
# build says so with a redefinition or an ambiguity). The replay and
# saved-game units of src/turn are listed so that adding them left that
# folder's batches, whose phase files share such names, as they were.
set(ENGINE_UNITY_ALONE
  src/affairs/URulers.cpp
  src/core/UTagMarks.cpp
  src/database/UFacAttribDef.cpp
  src/database/UFactionMod.cpp
  src/database/URgnDecisionDef.cpp
  src/database/UStrucDef.cpp
  src/database/UUnitDef.cpp
  src/factions/UFactionInvestment.cpp
  src/factions/UFactionNational.cpp
  src/factions/UFactionRelations.cpp
  src/factions/UFactionRights.cpp
  src/factions/UFactionStocks.cpp
  src/factions/UFactionTrade.cpp
  src/forces/UGroupBattle.cpp
  src/forces/UGroupBuild.cpp
  src/forces/UGroupCommand.cpp
  src/forces/UGroupDaily.cpp
  src/forces/UGroupDetection.cpp
  src/forces/UGroupLeader.cpp
  src/forces/UGroupQueries.cpp
  src/forces/UGroupRecalc.cpp
  src/forces/UGroupRetreat.cpp
  src/forces/UGroupSight.cpp
  src/forces/UGroupSpecOrders.cpp
  src/forces/UGroupSplit.cpp
  src/forces/UGroupSupply.cpp
  src/forces/UGroupTransport.cpp
  src/forces/USubUnit.cpp
  src/forces/USubUnitBattle.cpp
  src/forces/USubUnitCondition.cpp
  src/forces/USubUnitFire.cpp
  src/forces/USubUnitMoves.cpp
  src/forces/UUnit.cpp
  src/forces/UUnitIntake.cpp
  src/forces/UUnitLeaders.cpp
  src/forces/UUnitMerge.cpp
  src/forces/UUnitMoves.cpp
  src/forces/UUnitQueries.cpp
  src/forces/UUnitStats.cpp
  src/forces/UUnitStepCosts.cpp
  src/forces/UUnitSupply.cpp
  src/settings/USettingsCombat.cpp
  src/settings/USettingsInterface.cpp
  src/settings/USettingsLayout.cpp
  src/settings/USettingsLedger.cpp
  src/settings/USettingsMovement.cpp
  src/settings/USettingsPopulation.cpp
  src/settings/USettingsRules.cpp
  src/settings/USettingsSystem.cpp
  src/script/UScriptStockActions.cpp
  src/turn/UGameSimSaves.cpp
  src/turn/UHostProcess.cpp
  src/turn/UHostUtilities.cpp
  src/turn/UReplay.cpp
  src/turn/UReplayFile.cpp
  src/turn/phases/UPostTurn.cpp
  src/turn/phases/UPreTurn.cpp
  src/turn/phases/USupplyPhases.cpp
  src/world/URegionCmnFilter.cpp
  src/world/URegionColonial.cpp
  src/world/URegionCommon.cpp
  src/world/URegionHarbor.cpp
  src/world/URegionLoyalty.cpp
  src/world/URegionPatrol.cpp
  src/world/URegionPeople.cpp
  src/world/URegionPolice.cpp
  src/world/URegionProduction.cpp
  src/world/URegionRanking.cpp
  src/world/URegionStocks.cpp
  src/world/UStructureEconomy.cpp
  src/world/UStructureEffects.cpp
  src/world/UWeather.cpp
  tests/ai/test_UAIFactionGuide.cpp
  tests/core/test_FileUtils.cpp
  tests/core/test_Lists.cpp
  tests/core/test_UFileParser.cpp
  tests/core/test_UFileParserKeys.cpp
  tests/core/test_ULineView.cpp
  tests/core/test_ULocalize.cpp
  tests/core/test_ZUProcUtils.cpp
  tests/database/test_BundledMap.cpp
  tests/database/test_BundledModule.cpp
  tests/database/test_BundledPolitics.cpp
  tests/database/test_BundledWorld.cpp
  tests/database/test_UDefCache.cpp
  tests/database/test_URegionDefs.cpp
  tests/database/test_URulerDef.cpp
  tests/factions/test_FactionStructures.cpp
  tests/factions/test_FactionTradeEconomy.cpp
  tests/factions/test_UEcoModule.cpp
  tests/forces/test_GroupBuild.cpp
  tests/forces/test_GroupChances.cpp
  tests/forces/test_GroupQueriesMore.cpp
  tests/forces/test_GroupRetreat.cpp
  tests/forces/test_GroupSplit.cpp
  tests/forces/test_GroupStrait.cpp
  tests/forces/test_MovesTransport.cpp
  tests/forces/test_UnitMerge.cpp
  tests/turn/test_BundledHarbours.cpp
  tests/turn/test_BundledScenarios.cpp
  tests/turn/test_GameSimRoot.cpp
  tests/world/test_RegionBattleQueries.cpp
  tests/world/test_RegionHarbor.cpp
  tests/world/test_RegionLoyalty.cpp
  tests/world/test_RegionPeople.cpp
  tests/world/test_RegionProduction.cpp
  tests/world/test_RegionStocks.cpp
  tests/world/test_RegionSupply.cpp
  tests/world/test_RegionTransfer.cpp
  tests/world/test_RegionValue.cpp
  tests/world/test_RegionVictory.cpp
  tests/world/test_SiegeAndStraits.cpp
  tests/world/test_StructureEconomy.cpp
  tests/world/test_StructureEffects.cpp
  tests/world/test_URegionCommon.cpp
  tests/world/test_UWeather.cpp
)

# Marks the listed files under `prefix` (src/ or tests/) of this directory's targets.
function(engine_unity_alone prefix)
  foreach(file IN LISTS ENGINE_UNITY_ALONE)
    if(file MATCHES "^${prefix}/")
      set_source_files_properties(${ENGINE_ROOT}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
