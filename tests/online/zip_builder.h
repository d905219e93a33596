#pragma once
// Writes small ZIP archives for tests, including hostile ones (odd names, links).
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brenvik::test {

struct ZipEntry {
    std::string name;
    std::string data;
    bool link = false;  // stored as a symbolic link whose target is data
};

inline bool WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (const ZipEntry& e : entries) {
        // libzip copies nothing until zip_close: the data must outlive the call, as it does here.
        zip_source_t* src = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        zip_int64_t index = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            zip_discard(zip);
            return false;
        }
        if (e.link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    return zip_close(zip) == 0;
}

}  // namespace brenvik::test
