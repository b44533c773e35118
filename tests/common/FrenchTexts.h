#pragma once

#include <string>
#include <string_view>

/// The French texts that the program shows, as its tests expect them.

/// The conversion error's message for a group, as the key computation raises it (the error
/// display adds a full stop).
inline std::string ConversionMessage(std::string_view group) {
    return "'" + std::string(group) + "' n'est pas une valeur en virgule flottante correcte";
}

/// The warning for an account text of the wrong length.
inline constexpr char WarningText[] = "Le numéro de compte doit comporter exactement 21 chiffres.";
