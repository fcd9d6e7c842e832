#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/records/config.h"

namespace voltaro {

// The charge-limit chooser of the charge-program form: six preset buttons for the limit, each
// relabelled by a long press. It works on the form's copy of the car's settings and hands back a
// changed copy.

// The six preset fields, B1 to B6.
const std::array<int Config::*, 6>& ladebegrenzungPresets();

// The index of the selected button: the first preset equal to the limit, or -1 when none is.
int selectedLadebegrenzung(const Config& config);

// A tap on button `index` (0 to 5): the limit becomes that preset.
Config ladebegrenzungGewaehlt(Config config, int index);

// A relabelling of button `index` (0 to 5) to `text`: the preset becomes the number, and so does
// the limit when that button is the selected one. Text that is not a whole number changes
// nothing (no value). The number is not range-checked.
std::optional<Config> begrenzungSchreiben(Config config, int index, const QString& text);

}  // namespace voltaro
