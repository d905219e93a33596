/*
 * Passes a PNG from the program's memory to JavaScript, which wraps it in a File and either opens
 * the share sheet or downloads it and copies the text. The other build has stubs with the same
 * signatures, so callers need no conditional code.
 */
#include "platform/web_share.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// slice copies the bytes out of the heap, so the File stays whole after the caller's string is
// gone, though the share finishes later.
EM_JS(void, brenvik_web_share, (const char* bytes, int size, const char* name, const char* subject,
                                const char* text), {
    var file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name), {type: 'image/png'});
    var title = UTF8ToString(subject), body = UTF8ToString(text);
    var data = {files: [file], title: title, text: body};
    if (navigator.canShare && navigator.canShare(data)) {
        // A cancelled sheet also rejects the promise, so it is only logged; the download is not
        // tried then.
        navigator.share(data).catch(function(e) { console.log('brenvik: share ended: ' + e); });
        return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    if (navigator.clipboard) navigator.clipboard.writeText(title + '\n' + body).catch(function() {});
});

namespace brenvik::WebShare {
bool Available() { return true; }
void Share(const std::string& pngBytes, const std::string& fileName, const std::string& subject,
           const std::string& text) {
    brenvik_web_share(pngBytes.data(), static_cast<int>(pngBytes.size()), fileName.c_str(),
                      subject.c_str(), text.c_str());
}
}  // namespace brenvik::WebShare

#else

namespace brenvik::WebShare {
bool Available() { return false; }
void Share(const std::string&, const std::string&, const std::string&, const std::string&) {}
}  // namespace brenvik::WebShare

#endif
