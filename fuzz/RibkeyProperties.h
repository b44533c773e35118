#pragma once

#include <cstddef>
#include <cstdint>

/// Checks what must hold of ribkey for one input: its first byte chooses the mode (keys,
/// checks, IBANs, a spreadsheet's CSV...) and the ways of reading compared, the rest is what
/// ribkey reads. Aborts with a message when something does not hold.
void CheckRibkeyProperties(const std::uint8_t* data, std::size_t size);
