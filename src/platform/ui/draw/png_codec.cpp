/*
 * Reads PNG files into images and writes images out as PNG, by laying Cairo surfaces over the
 * image's own pixel array.
 */
#include <cairo.h>

#include <cstring>

#include "platform/ui/draw/image.h"

namespace png_codec {

std::shared_ptr<Image> decode(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through an error surface, not null, so the status is what tells.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto img = std::make_shared<Image>(w, h);
    // Whatever format the file decoded to, it is drawn into 32-bit ARGB.
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(img->pixels()), CAIRO_FORMAT_ARGB32, w, h, img->stride());
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the target's pixels, alpha included, where the default would blend.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The surface only borrows img's pixels, so drawing must be complete before it is released.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(s);
    return img;
}

bool encode(const Image& image, const std::string& path) {
    // Cairo's signature wants a writable pointer, but writing the PNG only reads the pixels.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels())),
        CAIRO_FORMAT_ARGB32, image.width(), image.height(), image.stride());
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace png_codec
