#pragma once

#include <stdexcept>

// Raised when the synthesizer library cannot be used.
class FluidSynthException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
