#include "app/Roster.h"

namespace toy {

namespace {

// The roster, in order; the best-match button walks it from the top, so the
// order is behaviour. Variants carry their origin's id and name sounds.
constexpr RosterRow kRoster[] = {
    {"rabbit", "rabbit", "normal", false, "", "rabbitNameSound", "rabbitNovaNameSound"},
    {"rabbitnova", "rabbit", "normal", false, "", "rabbitNameSound", "rabbitNovaNameSound"},
    {"tank", "tank", "normal", false, "", "tankNameSound", "tankNovaNameSound"},
    {"cobranova", "cobra", "normal", false, "", "cobraNameSound", "cobraNovaNameSound"},
    {"bat", "bat", "normal", false, "", "batNameSound", "batNovaNameSound"},
    {"bike", "bike", "normal", false, "", "bikeNameSound", "bikeNovaNameSound"},
    {"cake", "cake", "normal", false, "", "cakeNameSound", "cakeNovaNameSound"},
    {"camera", "camera", "normal", false, "", "cameraNameSound", "cameraNovaNameSound"},
    {"comic", "comic", "normal", false, "", "comicNameSound", "comicNovaNameSound"},
    {"densya", "densya", "normal", false, "", "densyaNameSound", "densyaNovaNameSound"},
    {"diamond", "diamond", "normal", false, "", "diamondNameSound", "diamondNovaNameSound"},
    {"dog", "dog", "normal", false, "", "dogNameSound", "dogNovaNameSound"},
    {"dragon", "dragon", "normal", false, "", "dragonNameSound", "dragonNovaNameSound"},
    {"dragonnova", "dragon", "normal", false, "", "dragonNameSound", "dragonNovaNameSound"},
    {"dragongreatnova", "dragon", "normal", false, "", "dragonNameSound", "dragonNovaNameSound"},
    {"dryer", "dryer", "normal", false, "", "dryerNameSound", "dryerNovaNameSound"},
    {"engine", "engine", "normal", false, "", "engineNameSound", "engineNovaNameSound"},
    {"gatling", "gatling", "normal", false, "", "gatlingNameSound", "gatlingNovaNameSound"},
    {"gorilla", "gorilla", "normal", false, "", "gorillaNameSound", "gorillaNovaNameSound"},
    {"hachi", "hachi", "normal", false, "", "hachiNameSound", "hachiNovaNameSound"},
    {"harinezumi", "harinezumi", "normal", false, "", "harinezumiNameSound", "harinezumiNovaNameSound"},
    {"helicopter", "helicopter", "normal", false, "", "helicopterNameSound", "helicopterNovaNameSound"},
    {"jet", "jet", "normal", false, "", "jetNameSound", "jetNovaNameSound"},
    {"kabutomushi", "kabutomushi", "normal", false, "", "kabutomushiNameSound", "kabutomushiNovaNameSound"},
    {"kaizoku", "kaizoku", "normal", false, "", "kaizokuNameSound", "kaizokuNovaNameSound"},
    {"keshigomu", "keshigomu", "normal", false, "", "keshigomuNameSound", "keshigomuNovaNameSound"},
    {"kirin", "kirin", "normal", false, "", "kirinNameSound", "kirinNovaNameSound"},
    {"kujira", "kujira", "normal", false, "", "kujiraNameSound", "kujiraNovaNameSound"},
    {"kuma", "kuma", "normal", false, "", "kumaNameSound", "kumaNovaNameSound"},
    {"light", "light", "normal", false, "", "lightNameSound", "lightNovaNameSound"},
    {"lion", "lion", "normal", false, "", "lionNameSound", "lionNovaNameSound"},
    {"lock", "lock", "normal", false, "", "lockNameSound", "lockNovaNameSound"},
    {"magnet", "magnet", "normal", false, "", "magnetNameSound", "magnetNovaNameSound"},
    {"mic", "mic", "normal", false, "", "micNameSound", "micNovaNameSound"},
    {"ninja", "ninja", "normal", false, "", "ninjaNameSound", "ninjaNovaNameSound"},
    {"octopus", "octopus", "normal", false, "", "octopusNameSound", "octopusNovaNameSound"},
    {"oobake", "oobake", "normal", false, "", "oobakeNameSound", "oobakeNovaNameSound"},
    {"panda", "panda", "normal", false, "", "pandaNameSound", "pandaNovaNameSound"},
    {"penguin", "penguin", "normal", false, "", "penguinNameSound", "penguinNovaNameSound"},
    {"phoenix", "phoenix", "normal", false, "", "phoenixNameSound", "phoenixNovaNameSound"},
    {"pyramid", "pyramid", "normal", false, "", "pyramidNameSound", "pyramidNovaNameSound"},
    {"reizoko", "reizoko", "normal", false, "", "reizokoNameSound", "reizokoNovaNameSound"},
    {"robot", "robot", "normal", false, "", "robotNameSound", "robotNovaNameSound"},
    {"rocket", "rocket", "normal", false, "", "rocketNameSound", "rocketNovaNameSound"},
    {"rose", "rose", "normal", false, "", "roseNameSound", "roseNovaNameSound"},
    {"sai", "sai", "normal", false, "", "saiNameSound", "saiNovaNameSound"},
    {"same", "same", "normal", false, "", "sameNameSound", "sameNovaNameSound"},
    {"santaclaus", "santaclaus", "normal", false, "", "santaclausNameSound", "santaclausNovaNameSound"},
    {"senpuki", "senpuki", "normal", false, "", "senpukiNameSound", "senpukiNovaNameSound"},
    {"sensuikan", "sensuikan", "normal", false, "", "sensuikanNameSound", "sensuikanNovaNameSound"},
    {"shika", "shika", "normal", false, "", "shikaNameSound", "shikaNovaNameSound"},
    {"smapho", "smapho", "normal", false, "", "smaphoNameSound", "smaphoNovaNameSound"},
    {"soujiki", "soujiki", "normal", false, "", "soujikiNameSound", "soujikiNovaNameSound"},
    {"spider", "spider", "normal", false, "", "spiderNameSound", "spiderNovaNameSound"},
    {"sukebo", "sukebo", "normal", false, "", "sukeboNameSound", "sukeboNovaNameSound"},
    {"syoubousya", "syoubousya", "normal", false, "", "syoubousyaNameSound", "syoubousyaNovaNameSound"},
    {"taka", "taka", "normal", false, "", "takaNameSound", "takaNovaNameSound"},
    {"televi", "televi", "normal", false, "", "televiNameSound", "televiNovaNameSound"},
    {"tora", "tora", "normal", false, "", "toraNameSound", "toraNovaNameSound"},
    {"turtle", "turtle", "normal", false, "", "turtleNameSound", "turtleNovaNameSound"},
    {"ufo", "ufo", "normal", false, "", "ufoNameSound", "ufoNovaNameSound"},
    {"unicorn", "unicorn", "normal", false, "", "unicornNameSound", "unicornNovaNameSound"},
    {"watch", "watch", "normal", false, "", "watchNameSound", "watchNovaNameSound"},
    {"wolf", "wolf", "normal", false, "", "wolfNameSound", "wolfNovaNameSound"},
    {"coresystem", "coresystem", "normal", false, "", "halvexNameSound", "coresystemNovaNameSound"},
    {"fullfullrb", "fullrabit", "super", true, "", "novatxNameSound", "novatxNameSound"},
    {"dragonmagma", "dragonmagma", "super", false, "magmaInsertSound", "magmaNameSound", "magmaNameSound"},
    {"genius", "genius", "super", false, "", "geniusNameSound", "geniusNameSound"},
    {"musclegalaxy", "musclegalaxy", "super", false, "", "musclegalaxyNameSound", "musclegalaxyNameSound"},
    {"novax", "novax", "super", false, "", "novatxNameSound", "novatxNameSound"},
};

// The pairs, in order: the first matching row wins. The last six have no
// main-belt sound and count on the second belt only.
constexpr BestMatchRow kBestMatch[] = {
    {"bat_engine", "batengine", "batEngineTransformSound", "batEngineNovaTransformSound"},
    {"kabutomushi_camera", "beetlecamera", "beetleCameraTransformSound", "beetleCameraNovaTransformSound"},
    {"dog_mic", "dogmic", "dogMicTransformSound", "dogMicNovaTransformSound"},
    {"harinezumi_syoubousya", "firehedgehog", "fireHedgehogTransformSound", "fireHedgehogNovaTransformSound"},
    {"gorilla_diamond", "gorillamond", "gorillaMondTransformSound", "gorillaMondNovaTransformSound"},
    {"hachi_sensuikan", "hachimarine", "hachiMarineTransformSound", "hachiMarineNovaTransformSound"},
    {"taka_gatling", "hawkgatling", "hawkGatlingTransformSound", "hawkGatlingNovaTransformSound"},
    {"kaizoku_densya", "kaizokuressya", "kaizokuRessyaTransformSound", "kaizokuRessyaNovaTransformSound"},
    {"lock_dragon", "keydragon", "keyDragonTransformSound", "keyDragonNovaTransformSound"},
    {"kirin_senpuki", "kirincyclone", "kirinCycloneTransformSound", "kirinCycloneNovaTransformSound"},
    {"kujira_jet", "kujirajet", "kujiraJetTransformSound", "kujiraJetNovaTransformSound"},
    {"kuma_televi", "kumatelevi", "kumaTVTransformSound", "kumaTVNovaTransformSound"},
    {"lion_soujiki", "lioncleaner", "lionCleanerTransformSound", "lionCleanerNovaTransformSound"},
    {"oobake_magnet", "magghost", "magGhostTransformSound", "magGhostNovaTransformSound"},
    {"santaclaus_cake", "merrychristmas", "merryChristmasTransformSound", "merryChristmasNovaTransformSound"},
    {"ninja_comic", "ninnincomic", "ninninComicTransformSound", "ninninComicNovaTransformSound"},
    {"octopus_light", "octopuslight", "octopusLightTransformSound", "octopusLightNovaTransformSound"},
    {"penguin_sukebo", "penguinskater", "penguinSkaterTransformSound", "penguinSkaterNovaTransformSound"},
    {"phoenix_robot", "phoenixrobot", "phoenixRoboTransformSound", "phoenixRoboNovaTransformSound"},
    {"rabbit_tank", "rabbittank", "rabbitTankTransformSound", "rabbitTankNovaTransformSound"},
    {"rocket_panda", "rocketpanda", "rocketPandaTransformSound", "rocketPandaNovaTransformSound"},
    {"rose_helicopter", "rosecopter", "roseCopterTransformSound", "roseCopterNovaTransformSound"},
    {"sai_dryer", "saidryer", "saiDryerTransformSound", "saiDryerNovaTransformSound"},
    {"same_bike", "samebike", "sameBikeTransformSound", "sameBikeNovaTransformSound"},
    {"shika_pyramid", "shikamid", "shikaMidTransformSound", "shikaMidNovaTransformSound"},
    {"smapho_wolf", "smaphowolf", "smaphoWolfTransformSound", "smaphoWolfNovaTransformSound"},
    {"spider_reizoko", "spidercooler", "spiderCoolerTransformSound", "spiderCoolerNovaTransformSound"},
    {"tora_ufo", "toraufo", "toraUFOTransformSound", "toraUFONovaTransformSound"},
    {"turtle_watch", "turtlewatch", "turtleWatchTransformSound", "turtleWatchNovaTransformSound"},
    {"unicorn_keshigomu", "uniraser", "uniRaserTransformSound", "uniRaserNovaTransformSound"},
    {"cobra_coresystem", "novat", "", "novaCobraTransformSound"},
    {"rabbit_coresystem", "novat", "", "novaRabbitTransformSound"},
    {"tank_coresystem", "novat", "", "novaTankTransformSound"},
    {"dragon_coresystem", "novat", "", "novaDragonTransformSound"},
    {"lock_coresystem", "novat", "", "novaLockTransformSound"},
    {"dinosaur_coresystem", "novat", "", "novaDinosaurTransformSound"},
};

SoundPtr resolve(const SoundLibrary& sounds, std::string_view name) {
    return name.empty() ? nullptr : sounds.get(name);
}

}  // namespace

std::span<const RosterRow> rosterRows() { return kRoster; }
std::span<const BestMatchRow> bestMatchRows() { return kBestMatch; }

std::vector<RosterEntry> buildQuildex(const SoundLibrary& sounds) {
    std::vector<RosterEntry> out;
    out.reserve(std::size(kRoster));
    for (const auto& r : kRoster) {
        out.push_back({std::string(r.name), std::string(r.originName), std::string(r.typeItem), r.needSwap,
                       resolve(sounds, r.driverInsertSound), resolve(sounds, r.onlyNameSound),
                       resolve(sounds, r.novaNameSound)});
    }
    return out;
}

std::vector<BestMatchEntry> buildBestMatch(const SoundLibrary& sounds) {
    std::vector<BestMatchEntry> out;
    out.reserve(std::size(kBestMatch));
    for (const auto& r : kBestMatch) {
        out.push_back({std::string(r.name), std::string(r.logoBestMatch), resolve(sounds, r.transformSound),
                       resolve(sounds, r.transformNovaSound), !r.transformSound.empty()});
    }
    return out;
}

const RosterEntry* findRosterEntry(const std::vector<RosterEntry>& roster, std::string_view id) {
    for (const auto& e : roster)
        if (e.name == id) return &e;
    return nullptr;
}

void loadSlot(SlotRecord& slot, const RosterEntry& entry) {
    slot.ready = false;
    slot.indriver = false;
    slot.name = entry.name;
    slot.subname.clear();
    slot.needSwap = entry.needSwap;
    slot.driverInsertSound = entry.driverInsertSound;
    slot.typeItem = entry.typeItem;
    slot.originName = entry.originName;
    slot.onlyNameSound = entry.onlyNameSound;
    slot.novaNameSound = entry.novaNameSound;
}

MatchResult matchPair(const std::vector<BestMatchEntry>& table, std::string_view activeBelt, std::string_view a,
                      std::string_view b) {
    MatchResult result;
    if (a.empty() || b.empty()) return result;
    const std::string ab = std::string(a) + "_" + std::string(b);
    const std::string ba = std::string(b) + "_" + std::string(a);
    const bool mainBelt = activeBelt == "zentoriver";
    for (const auto& e : table) {
        if (mainBelt && !e.countsOnMainBelt) continue;
        if (e.name == ab || e.name == ba) {
            result.isBestMatch = true;
            result.transformSound = e.transformSound;
            result.transformNovaSound = e.transformNovaSound;
            result.logoBestMatch = e.logoBestMatch;
            return result;
        }
    }
    return result;
}

}  // namespace toy
