#pragma once
// Sharing in a browser, where there is no pictures folder or clipboard to write to: the
// browser's own share sheet (the Web Share API, with the picture as a file) where it has one,
// else the picture downloads as a file and the text goes to the clipboard. Outside a browser
// Available() is false and ShareSheet keeps its desktop behaviour.
#include <string>

namespace brenvik::WebShare {

bool Available();
// Starts the share; the browser finishes it on its own (the player may cancel its sheet).
void Share(const std::string& pngBytes, const std::string& fileName, const std::string& subject,
           const std::string& text);

}  // namespace brenvik::WebShare
