// The list setters of both parameter pages and the rules that follow them: injector presets,
// reserve presets, ignition re-encoding, falling switch-over, heating pulse and map kind.
#include "params/setters.h"

#include "live/conversions.h"

namespace orventa::params {

namespace {

TWordWrites one(int index, std::int32_t value) {
    return {TWordWrite{index, value}};
}

// A flag list with no selection sets its field to 0.
std::uint32_t flagItem(int item) {
    return item < 0 ? 0u : static_cast<std::uint32_t>(item);
}

// Replaces the field's bits in the current word and writes the whole word back. Two such writes to
// one word, both built from the same image, would lose the first change, so combined changes must
// chain through WithField or an updated image.
TWordWrites flagWrite(const TParameterImage &image, TFlagField field, int item) {
    return one(field.word, WithField(image[field.word], field, flagItem(item)));
}

void append(TWordWrites &to, const TWordWrites &more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

TWordWrites SetControlAlgorithm(int item) {
    return one(word::ControlAlgorithm, item);
}
TWordWrites SetMaxRpmEnabled(const TParameterImage &image, int item) {
    return flagWrite(image, ConfigFlags::MaxRpmEnabled, item);
}
TWordWrites SetReducerVacuum(const TParameterImage &image, int item) {
    return flagWrite(image, ConfigFlags::ReducerVacuum, item);
}
TWordWrites SetInjectorHeating(const TParameterImage &image, int item) {
    return flagWrite(image, ConfigFlags::InjectorHeating, item);
}
TWordWrites SetPressureFilter(int item) {
    return one(word::PressureFilter, item);
}
TWordWrites SetBuzzerOff(const TParameterImage &image, int item) {
    return flagWrite(image, OptionFlags::BuzzerOff, item);
}
TWordWrites SetSensorTypeK(const TParameterImage &image, int item) {
    return flagWrite(image, OptionFlags::SensorTypeK, item);
}
TWordWrites SetTurboEngine(const TParameterImage &image, int item) {
    return flagWrite(image, OptionFlags::TurboEngine, item);
}
TWordWrites SetCngFuel(const TParameterImage &image, int item) {
    return flagWrite(image, OptionFlags::CngFuel, item);
}
TWordWrites SetInjectorControl(int item) {
    return one(word::InjectorControl, item);
}
TWordWrites SetLambdaType(int probe, int item) {
    return one(probe == 2 ? word::Lambda2Type : word::Lambda1Type, item);
}

// Items 0, 1 and 2 stand for 6, 5 and 4 ms, stored as ticks of the image's time base. Another
// item, including no selection, stores 0 without conversion.
TWordWrites SetPetrolInjectionKind(const TParameterImage &image, int item) {
    float ms = 0.0f;
    switch (item) {
    case 0:
        ms = 6.0f;
        break;
    case 1:
        ms = 5.0f;
        break;
    case 2:
        ms = 4.0f;
        break;
    default:
        return one(word::PetrolInjectionKind, 0);
    }
    return one(word::PetrolInjectionKind, live::MsToTicks(ms, image.FastTimeBase()));
}

TWordWrites SetReducerFrostCutoff(const TParameterImage &image, int item) {
    const bool on = item >= 1;
    // The value falls by one per item: item 1 gives 10, item 2 gives 9. Item 0 or no selection
    // gives -20 and clears the flag.
    const std::int32_t temp = on ? 11 - item : -20;
    return {TWordWrite{word::ReducerFrostTemp, temp},
            TWordWrite{word::OptionFlags,
                       WithField(image[word::OptionFlags], OptionFlags::ReducerFrostCutoff, on)}};
}

TWordWrites SetGasFrostCutoff(const TParameterImage &image, int item) {
    const bool on = item >= 1;
    // Same scheme, ten lower: item 1 gives 0 and item 4 gives -3, while off gives -20.
    const std::int32_t temp = on ? 1 - item : -20;
    return {
        TWordWrite{word::GasFrostTemp, temp},
        TWordWrite{word::OptionFlags, WithField(image[word::OptionFlags], OptionFlags::GasFrostCutoff, on)}};
}

// The first number goes to HeatingPulse1, the second to HeatingPulse2. An unknown item gets 20 and
// 300, a pair that matches none of the four listed items.
std::array<std::int32_t, 2> HeatingPulseFor(int item) {
    switch (item) {
    case 0:
        return {20, 200};
    case 1:
        return {30, 300};
    case 2:
        return {35, 400};
    case 3:
        return {40, 500};
    default:
        return {20, 300};
    }
}

TWordWrites SetHeatingStrength(int item) {
    const auto pulse = HeatingPulseFor(item);
    TWordWrites writes = {TWordWrite{word::HeatingStrength, item},
                          TWordWrite{word::HeatingPulse2, pulse[1], 20, 20},
                          TWordWrite{word::HeatingPulse1, pulse[0], 20, 20}};
    // An item outside 0 to 3 went into the first write unchanged, so a second write of the same
    // word follows with 0. It has to stay last for 0 to be the final value; the pulses keep the 20
    // and 300 default.
    if (item < 0 || item > 3)
        writes.push_back(TWordWrite{word::HeatingStrength, 0});
    return writes;
}

TIgnitionChange ChangeIgnitionType(const TParameterImage &image, int item, float shownSwitchRpm,
                                   float shownMaxRpm) {
    TIgnitionChange change;
    change.TypeWrite = one(word::IgnitionType, item);
    // The speeds are encoded against an image that already has the new ignition type. With the old
    // image, the same shown rpm would be turned into ticks for the wrong type.
    const TParameterImage after = WithWrites(image, change.TypeWrite);
    change.SpeedWrites = SetSwitchRpm(after, shownSwitchRpm);
    append(change.SpeedWrites, SetMaxRpm(after, shownMaxRpm));
    return change;
}

namespace {

// EditMinimalnyCzasWtrysku, EditPelneOtwarcie, EditProcentowePodtrzymanie, EditOpoznienieWtryskiwaczy;
// ',' stands for the user's separator.
constexpr std::array<std::array<const char *, 4>, 11> kInjectorPresets = {{
    {"1,5", "3,1", "33,0", "1,0"},        // Keihin
    {"2,5", "4,2", "38,0", "2,0"},        // Matrix
    {"2,4", "3,3", "37,0", "1,6"},        // Matrix - Fast
    {"2,6", "3,5", "33,0", "1,9"},        // Valtek zolty
    {"2,8", "4,00", "36,0", "2,00"},      // Valtek czerwony
    {"3,3", "6,00", "45,0", "1,00"},      // Valtek czarna
    {"2,5", "3,5", "38,0", "2,00"},       // Slavgas
    {"2,8", "4,00", "36,0", "2,00"},      // Stella
    {nullptr, nullptr, nullptr, nullptr}, // Wlasna definicja: no preset
    {"3,2", "4,00", "40,0", "2,00"},      // RAIL
    {"2,5", "4,00", "40,0", "1,50"},      // Orventa
}};

std::string withSeparator(const char *text, char separator) {
    std::string s(text);
    for (char &c : s)
        if (c == ',')
            c = separator;
    return s;
}

} // namespace

TInjectorChange ChangeInjectorType(const TParameterImage &image, int item,
                                   const text::TDecimalSeparators &separators) {
    TInjectorChange change;
    change.Writes = one(word::ConfigFlags,
                        WithField(image[word::ConfigFlags], ConfigFlags::InjectorType, flagItem(item)));
    // This return has to come before the table lookup: row 8, the custom one, holds null pointers,
    // and building a std::string from null is undefined. kCustomInjectorItem must therefore match
    // that row.
    if (item == kCustomInjectorItem) {
        change.CustomButtonVisible = true;
        change.Writes.push_back(TWordWrite{word::InjectorControl, 0, 0, 20});
        return change;
    }
    if (item < 0 || item >= static_cast<int>(kInjectorPresets.size()))
        return change;
    const auto &preset = kInjectorPresets[static_cast<std::size_t>(item)];
    std::array<std::string, 4> texts;
    for (std::size_t k = 0; k < 4; ++k)
        texts[k] = withSeparator(preset[k], separators.UiDecimalSeparator);
    change.PresetTexts = texts;
    const TParameterImage after = WithWrites(image, change.Writes);
    // The words are parsed from the same texts the fields will show, so the two agree. The index
    // is the preset column, and the writes go from the last column to the first. Keihin's 33,0 in
    // column 2 becomes 0.33 of 1500, stored as 495.
    const auto value = [&](std::size_t k) {
        return text::ParseUserFloat(texts[k], separators).value_or(0.0f);
    };
    append(change.Writes, SetInjectorDelay(after, value(3)));
    append(change.Writes, SetHoldCurrent(value(2)));
    append(change.Writes, SetFullOpening(after, value(1)));
    append(change.Writes, SetMinInjectorOpening(after, value(0)));
    return change;
}

// Rising tells which way the levels run: item 0 falls from 3750 to 2200, item 1 rises from 70 to
// 300. Other items have no preset, and SetReserveSensorType then keeps the present levels.
std::optional<TReservePreset> ReservePresetFor(int item) {
    switch (item) {
    case 0:
        return TReservePreset{{3750, 3400, 3100, 2200}, false};
    case 1:
        return TReservePreset{{70, 120, 230, 300}, true};
    case 2:
        return TReservePreset{{200, 200, 200, 200}, true};
    default:
        return std::nullopt;
    }
}

TWordWrites SetReserveSensorType(const TParameterImage &image, int item) {
    // Both flag changes build on this local value, so one write of ConfigFlags carries them
    // together. Without a preset, the direction bit and the four levels are written back as they
    // were, which keeps the list at five writes.
    std::int32_t flags = WithField(image[word::ConfigFlags], ConfigFlags::ReserveSensorType, flagItem(item));
    std::array<std::int32_t, 4> levels = {image[word::ReserveLevel1], image[word::ReserveLevel2],
                                          image[word::ReserveLevel3], image[word::ReserveLevel4]};
    if (const auto preset = ReservePresetFor(item)) {
        flags = WithField(flags, ConfigFlags::ReserveRising, preset->Rising);
        levels = preset->Levels;
    }
    return {TWordWrite{word::ConfigFlags, flags}, TWordWrite{word::ReserveLevel1, levels[0]},
            TWordWrite{word::ReserveLevel2, levels[1]}, TWordWrite{word::ReserveLevel3, levels[2]},
            TWordWrite{word::ReserveLevel4, levels[3]}};
}

// Gives the distance in ticks, not rpm, between the lower speed and the switch speed. For 2000 and
// 200 it is RpmToTicks(1800) minus RpmToTicks(2000). A lower speed that converts to 0 gives 0,
// since the subtraction would otherwise return just the negated second count.
std::int32_t FallingSwitchDelta(const TParameterImage &image, int switchRpm, int delta) {
    const int type = image.IgnitionType();
    const std::int32_t lower = live::RpmToTicks(switchRpm - delta, type);
    if (lower == 0)
        return 0;
    return lower - live::RpmToTicks(switchRpm, type);
}

TSwitchModeChange ChangeSwitchMode(const TParameterImage &image, int modeItem, int switchRpm) {
    TSwitchModeChange change;
    std::int32_t delta = 0;
    if (modeItem == 1) {
        change.DeltaItem = 2;
        change.DeltaEnabled = true;
        // DeltaItem 2 means 200 rpm. At 500 rpm or less the list is still enabled and set, but the
        // stored delta stays 0; a mode other than 1 also stores 0.
        if (switchRpm > 500)
            delta = FallingSwitchDelta(image, switchRpm, 100 * change.DeltaItem);
    }
    change.Writes = one(word::FallingSwitchDelta, delta);
    return change;
}

// Items 1 to 9 stand for 100 to 900 rpm below switchRpm; any other item stores 0.
TWordWrites SetRpmDelta(const TParameterImage &image, int deltaItem, int switchRpm) {
    const std::int32_t delta =
        deltaItem >= 1 && deltaItem <= 9 ? FallingSwitchDelta(image, switchRpm, 100 * deltaItem) : 0;
    return one(word::FallingSwitchDelta, delta);
}

// At most one of the three is true, and a kind outside 0 to 2 leaves them all false.
TMapKindState MapKindState(int kind) {
    TMapKindState state;
    state.EnrichmentEnabled = kind == 0;
    state.RpmLoadMapTab = kind == 1;
    state.InjectionMapTab = kind == 2;
    return state;
}

TWordWrites SetMapKind(const TParameterImage &image, int kind) {
    return one(word::OptionFlags,
               WithField(image[word::OptionFlags], OptionFlags::MapKind, static_cast<std::uint32_t>(kind)));
}

} // namespace orventa::params
