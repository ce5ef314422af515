#pragma once
#include <string>

#include "model/jc_data.h"
#include "solver/phil_maker.h"

// znum link: a linked-number page made from the picture of another page.
namespace linkmaker {

// Reads the page a picture argument names: FILE or FILE:N (N counted from 1, default 1), where
// FILE is an issue file or any page source znum pack reads. The page comes as stored, its
// colours not yet adjusted for display; false with a one-line reason otherwise.
bool readPicturePage(const std::string& argument, JCData& page, std::string& error);

// The linked-number page of a picture page: the same size, colours, picture, name and author,
// with the numbers of `made` as numbered cells. A page whose single solution could not be
// proved says so in its author line.
JCData linkPage(const JCData& picture, const JCPhilMaker::Result& made);

// The text added to the author line of a page that may have more than one solution.
inline constexpr const char* kMayHaveMore = "возможно, не одно решение";

}  // namespace linkmaker
