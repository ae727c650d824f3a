#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Canvas;

// Where the generated files go. Every image written is also kept as a small thumbnail for
// the contact sheet.
class Output {
  public:
    struct Thumb {
        std::string name;
        std::shared_ptr<cairo_surface_t> image;  // at most kThumbSize pixels on its long side
        int pixelWidth, pixelHeight;             // of the real file
    };
    static constexpr int kThumbSize = 280;

    explicit Output(std::filesystem::path root);

    void png(const std::string& name, const Canvas& canvas, int thumbSize = kThumbSize);
    void jpeg(const std::string& name, const Canvas& canvas, int quality,
              int thumbSize = kThumbSize);
    void bytes(const std::string& name, const std::vector<uint8_t>& data);
    void text(const std::string& name, const std::string& data);

    const std::vector<Thumb>& thumbs() const { return thumbs_; }
    const std::filesystem::path& root() const { return root_; }
    size_t filesWritten() const { return files_; }

  private:
    std::filesystem::path prepare(const std::string& name);
    void keepThumb(const std::string& name, const Canvas& canvas, int thumbSize);

    std::filesystem::path root_;
    std::vector<Thumb> thumbs_;
    size_t files_ = 0;
};
