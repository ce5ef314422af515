#pragma once
#include <string>

// The file name a reply announces: the text after the first filename=" in the reply's header
// text, up to the next double quote (or to the end when there is none); empty when the headers
// have no filename=". The name is returned as announced, path parts included: whoever stores a
// file under it must reduce it to a plain file name first.
std::string httpAnnouncedFileName(const std::string& headers);
