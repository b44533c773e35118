#pragma once

#include <stdexcept>

/// A text that should hold a number and does not; what() is the French message, in UTF-8.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
