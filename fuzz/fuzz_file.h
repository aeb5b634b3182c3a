// Puts fuzz input into a file, since the readers under test read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to a file in a private temporary directory and returns its path.
std::string FuzzFile(const char* name, const std::uint8_t* data, std::size_t size);
