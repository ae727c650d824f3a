#pragma once

#include <filesystem>

class Output;

// One picture showing every image written in this run with its name and pixel size, for
// the README and for reviewing the art at a glance.
class ContactSheet {
  public:
    static void write(const Output& images, const std::filesystem::path& file);
};
