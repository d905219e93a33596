/*
 * Mirrors a folder of the in-memory file system into IndexedDB. Mount parks the ready callback,
 * and the browser runs it through brenvik_storage_loaded once the first load ends. After that each
 * Changed stores the one file directly and then asks for a full write-back, of which one runs at a
 * time.
 */
#include "platform/web_storage.h"

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
std::function<void()>& ReadyCallback() {
    static std::function<void()> ready;
    return ready;
}
}  // namespace

// Called from JavaScript, hence the C name and the keep-alive mark. A failed load still runs
// ready, or the game would wait forever.
extern "C" EMSCRIPTEN_KEEPALIVE void brenvik_storage_loaded(int ok) {
    if (!ok) brenvik::Log::Error("could not load the saved data from IndexedDB; starting afresh");
    if (auto ready = std::move(ReadyCallback())) ready();
}

// The sync state lives on Module.brenvikStorage so that the page can read it too.
EM_JS(void, brenvik_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    Module.brenvikStorage = {mount: path, syncs: 0, busy: false, again: false, errors: 0};
    FS.syncfs(true, function(err) {
        if (err) console.error('brenvik: loading ' + path + ' from IndexedDB failed: ' + err);
        Module._brenvik_storage_loaded(err ? 0 : 1);
    });
});

// The file and the folders above it, as the folder's own write-back stores them.
EM_JS(void, brenvik_storage_write_through, (const char* file), {
    var s = Module.brenvikStorage;
    var db = s && IDBFS.dbs[s.mount];
    var path = UTF8ToString(file);
    if (!db || path.indexOf(s.mount + '/') != 0) return;
    try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        // Walks up from the file to just below the mount: with /data mounted, /data/a/b stores
        // /data/a/b and /data/a, then stops.
        for (var p = path; p.length > s.mount.length; p = PATH.dirname(p)) {
            // p is shared by the whole loop, so the entry must be put before the loop moves on.
            IDBFS.loadLocalEntry(p, function(err, entry) { if (!err) store.put(entry, p); });
        }
        if (tx.commit) tx.commit();
    } catch (e) {
        s.errors++;
        console.error('brenvik: saving ' + path + ' to IndexedDB failed: ' + e);
    }
});

// Requests made during a run collapse into one: three changes while busy set again once and cause
// a single further run.
EM_JS(void, brenvik_storage_sync, (), {
    var s = Module.brenvikStorage;
    if (!s) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    var run = function() {
        // Cleared before the run starts, so a change that arrives during it is noticed at the end.
        s.again = false;
        FS.syncfs(false, function(err) {
            if (err) { s.errors++; console.error('brenvik: saving to IndexedDB failed: ' + err); }
            if (s.again) return run();
            s.busy = false;
            s.syncs++;
        });
    };
    run();
});

EM_JS(int, brenvik_storage_syncs, (), { return Module.brenvikStorage ? Module.brenvikStorage.syncs : 0; });
EM_JS(int, brenvik_storage_busy, (), { return Module.brenvikStorage && Module.brenvikStorage.busy ? 1 : 0; });

namespace brenvik::WebStorage {
void Mount(const std::filesystem::path& folder, std::function<void()> ready) {
    ReadyCallback() = std::move(ready);
    brenvik_storage_mount(folder.c_str());
}
// The direct write goes first because the full sync ends in a later callback, which a closing page
// may not reach.
void Changed(const std::filesystem::path& file) {
    brenvik_storage_write_through(file.c_str());
    brenvik_storage_sync();
}
int syncsDone() { return brenvik_storage_syncs(); }
bool syncing() { return brenvik_storage_busy() != 0; }
}  // namespace brenvik::WebStorage

#else

namespace brenvik::WebStorage {
// With no load to wait for, ready runs before Mount returns.
void Mount(const std::filesystem::path&, std::function<void()> ready) {
    if (ready) ready();
}
void Changed(const std::filesystem::path&) {}
int syncsDone() { return 0; }
bool syncing() { return false; }
}  // namespace brenvik::WebStorage

#endif
