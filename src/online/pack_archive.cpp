#include "online/pack_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/log.h"

namespace brenvik::PackArchive {
namespace fs = std::filesystem;
namespace {

// The archive is opened for reading, so zip_discard is enough: it frees the handle without trying
// to write changes back.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The entry's path inside the pack folder, or "" when the entry may not be unpacked there.
// Directory entries come back with their trailing "/".
std::string InsidePath(const std::string& name, const std::string& folder, std::string* why) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        (name.size() > 1 && name[1] == ':')) {
        *why = "absolute or non-portable path " + name;
        return "";
    }
    // The slash belongs to the prefix: for folder "pack1", the entry "pack10/a" must not count as
    // inside.
    std::string prefix = folder + "/";
    if (name.compare(0, prefix.size(), prefix) != 0) {
        *why = "entry " + name + " is outside the folder " + folder;
        return "";
    }
    // For the root entry "pack1/" the rest is empty and why stays unset; Extract tells this case
    // from a refusal by comparing the name.
    std::string rest = name.substr(prefix.size());
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part is accepted at the end, where it comes from a directory's trailing slash:
        // "levels/" gives "levels" and then "" with no further slash. In "a//b" the empty part
        // ends at index 2 of 4 characters, so the entry is refused.
        if (part == ".." || part == "." || (part.empty() && end != std::string::npos && end + 1 < rest.size())) {
            *why = "entry " + name + " has a relative part";
            return "";
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return rest;
}

// Unix archivers keep the file mode in the upper 16 bits of the external attributes: 0xA1FF0000
// shifted gives 0xA1FF, whose type bits 0xA000 mean a symbolic link. Entries from other systems,
// or without readable attributes, count as ordinary.
bool IsLink(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    return S_ISLNK((attributes >> 16) & 0xFFFF);
}

}  // namespace

std::string Extract(const fs::path& archive, const fs::path& parent, const std::string& folder,
                    PackArchiveLimits limits, const ContentCheck& check) {
    std::error_code ec;
    if (folder.empty() || folder.find('/') != std::string::npos || folder == "." || folder == "..")
        return "not a plain folder name: " + folder;
    auto archiveSize = fs::file_size(archive, ec);
    if (ec) return "cannot read the archive " + archive.string();
    if (archiveSize > limits.maxBytes) return "the archive is larger than the limit";

    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY, &error));
    if (!zip) return "not a ZIP archive";
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        return "the archive has too many entries";

    // Check every entry before writing anything.
    std::vector<std::string> paths(static_cast<size_t>(count));
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return "an entry cannot be read";
        std::string why;
        std::string inside = InsidePath(st.name, folder, &why);
        if (inside.empty() && std::string(st.name) != folder + "/") return why;
        if (IsLink(zip.get(), static_cast<zip_uint64_t>(i))) return std::string("entry ") + st.name + " is a link";
        total += (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        if (total > limits.maxBytes) return "the unpacked archive is larger than the limit";
        paths[static_cast<size_t>(i)] = inside;
    }

    fs::path target = parent / folder;
    fs::path staging = parent / ("." + folder + ".partial");
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) return "cannot create " + staging.string();
    auto fail = [&](const std::string& why) {
        fs::remove_all(staging, ec);
        return why;
    };

    std::uint64_t written = 0;
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& inside = paths[static_cast<size_t>(i)];
        if (inside.empty()) continue;  // the root folder itself
        fs::path out = staging / inside;
        if (inside.back() == '/') {
            fs::create_directories(out, ec);
            if (ec) return fail("cannot create " + out.string());
            continue;
        }
        fs::create_directories(out.parent_path(), ec);
        std::unique_ptr<zip_file_t, ZipCloser> in(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!in) return fail("entry " + inside + " cannot be opened");
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        if (!file) return fail("cannot write " + out.string());
        for (;;) {
            zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) return fail("entry " + inside + " is damaged");
            if (n == 0) break;
            written += static_cast<std::uint64_t>(n);
            // Sizes in the directory can lie; the bytes actually unpacked count.
            if (written > limits.maxBytes) return fail("the unpacked archive is larger than the limit");
            file.write(buffer.data(), n);
        }
        if (!file.flush()) return fail("cannot write " + out.string());
    }

    if (check)
        if (std::string missing = check(staging); !missing.empty()) return fail(missing);
    fs::remove_all(target, ec);
    fs::rename(staging, target, ec);
    if (ec) return fail("cannot move the pack into " + target.string());
    return "";
}

}  // namespace brenvik::PackArchive
