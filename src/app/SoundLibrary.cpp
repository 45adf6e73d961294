#include "app/SoundLibrary.h"

namespace toy {

namespace {

// Each pair form has a main-belt and a second-belt transformation sound.
constexpr std::string_view kPairForms[] = {
    "batEngine",   "beetleCamera",  "dogMic",         "fireHedgehog", "gorillaMond",  "hachiMarine",
    "hawkGatling", "kaizokuRessya", "keyDragon",      "kirinCyclone", "kujiraJet",    "kumaTV",
    "lionCleaner", "magGhost",      "merryChristmas", "ninninComic",  "octopusLight", "penguinSkater",
    "phoenixRobo", "rabbitTank",    "rocketPanda",    "roseCopter",   "saiDryer",     "sameBike",
    "shikaMid",    "smaphoWolf",    "spiderCooler",   "toraUFO",      "turtleWatch",  "uniRaser",
};
constexpr std::string_view kSecondBeltTransforms[] = {
    "novaCobraTransformSound",  "novaRabbitTransformSound", "novaTankTransformSound",
    "novaDragonTransformSound", "novaLockTransformSound",   "novaDinosaurTransformSound",
};

constexpr std::string_view kSuperNames[] = {"geniusNameSound", "musclegalaxyNameSound", "novatxNameSound"};
// Each of these ids has a main-belt and a second-belt name announcement.
constexpr std::string_view kBottleNameIds[] = {
    "bat",     "bike",      "cake",    "camera",  "comic",  "densya",     "diamond",    "dog",     "dragon",
    "dryer",   "engine",    "gatling", "gorilla", "hachi",  "harinezumi", "helicopter", "jet",     "kabutomushi",
    "kaizoku", "keshigomu", "kirin",   "kujira",  "kuma",   "light",      "lion",       "lock",    "magnet",
    "mic",     "ninja",     "octopus", "oobake",  "panda",  "penguin",    "phoenix",    "pyramid", "rabbit",
    "reizoko", "robot",     "rocket",  "rose",    "sai",    "same",       "santaclaus", "senpuki", "sensuikan",
    "shika",   "smapho",    "soujiki", "spider",  "sukebo", "syoubousya", "taka",       "tank",    "televi",
    "tora",    "turtle",    "ufo",     "unicorn", "watch",  "wolf",
};
constexpr std::string_view kFurtherNames[] = {
    "halvexNameSound",    "coresystemNovaNameSound", "cobraNameSound",
    "cobraNovaNameSound", "magmaInsertSound",        "magmaNameSound",
};

// Only the super profile reads these; they are made again on every entry to
// the main belt.
constexpr std::string_view kProfileSounds[] = {
    // genius
    "geniusLoopSound",
    "geniusYayYaayLoopSound",
    "geniusTransformSound",
    "geniusOneSideSound",
    "geniusOtherSideSound",
    "geniusAllSideSound",
    "geniusGeniusAttackSound",
    "geniusGeniusBreakSound",
    "geniusGeniusFinishSound",
    // musclegalaxy
    "musclegalaxyTransformSound",
    "musclegalaxyLoopSound",
    "musclegalaxyBuraCiaoLoopSound",
    "musclegalaxyCrossSideSound",
    "musclegalaxyMuscleFinishSound",
    "musclegalaxyNovaSideSound",
    "musclegalaxyGalaxyFinishSound",
    "musclegalaxyDoubleSideSound",
    "musclegalaxyMuscleGalaxyFinishSound",
    // novax
    "novatxLoopSound",
    "novatxTransformSound",
    "novatxUnoSound",
    "novatxBreakSound",
    "novatxDueSound",
    "novatxNightmareSound",
    "novatxMougamiSound",
    "novatxFinaleSound",
    // fullfullrb
    "fullfullRabbitTransformSound",
    "fullfullTankTransformSound",
    "fullfullTankandTankSound",
    "fullfullRabbitandRabbitSound",
    "fullfullRabbitFinishNameSound",
    "fullfullRabbitFinishSound",
    "fullfullTankTankFinishSound",
    "fullfullTankTankFinishNameSound",
    "fullfullLoopSound",
    // dragonmagma
    "magmaLoopSound",
    "magmaVortexCrankSound",
    "magmaTransformSound",
    "magmaVolcanicFinishSound",
    "magmaVolcanicFinishEndSound",
    "magmaTransformOtherSound",
    "magmaFinisherWithoutBottleSound",
};

void append(std::vector<std::string>& out, std::span<const std::string_view> names) {
    for (auto n : names) out.emplace_back(n);
}

}  // namespace

std::vector<std::string> SoundLibrary::transformSoundNames() {
    std::vector<std::string> out;
    for (auto form : kPairForms) {
        out.push_back(std::string(form) + "TransformSound");
        out.push_back(std::string(form) + "NovaTransformSound");
    }
    append(out, kSecondBeltTransforms);
    return out;
}

std::vector<std::string> SoundLibrary::nameSoundNames() {
    std::vector<std::string> out;
    append(out, kSuperNames);
    for (auto id : kBottleNameIds) {
        out.push_back(std::string(id) + "NameSound");
        out.push_back(std::string(id) + "NovaNameSound");
    }
    append(out, kFurtherNames);
    return out;
}

std::vector<std::string> SoundLibrary::profileSoundNames() {
    std::vector<std::string> out;
    append(out, kProfileSounds);
    return out;
}

void SoundLibrary::load(const std::vector<std::string>& names, const Maker& make) {
    for (const auto& n : names) sounds_[n] = make(n);
}

SoundPtr SoundLibrary::get(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

}  // namespace toy
