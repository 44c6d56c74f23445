#include "platform/MarkedDatabases.h"

#include <QMap>
#include <QtEndian>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace MarkedDatabases {

namespace {

// The real path of a file, links resolved, as the registry and SQLite's names are compared.
QByteArray realPath(const char* path)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path, nullptr), &std::free);
    return real ? QByteArray(real.get()) : QByteArray(path);
}

struct Registry {
    std::mutex lock;
    QMap<QByteArray, quint32> marks;         // by real path
    QMap<const sqlite3_file*, quint32> open; // the marked files SQLite has open
    // The system's methods of each kind of file, and the same with the marking write.
    std::vector<std::pair<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>> methods;
};

Registry& registry()
{
    static Registry r;
    return r;
}

sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs markingVfs;

const sqlite3_io_methods* systemMethodsOf(const sqlite3_file* file)
{
    Registry& r = registry();
    for (const auto& [system, marking] : r.methods) {
        if (marking.get() == file->pMethods)
            return system;
    }
    return file->pMethods;
}

int markingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    const sqlite3_io_methods* system = nullptr;
    quint32 mark = 0;
    {
        Registry& r = registry();
        const std::lock_guard<std::mutex> guard(r.lock);
        system = systemMethodsOf(file);
        mark = r.open.value(file, 0);
    }
    const qint64 at = ApplicationIdOffset - offset;
    if (mark == 0 || at < 0 || at + 4 > amount)
        return system->xWrite(file, data, amount, offset);
    std::vector<unsigned char> page(static_cast<const unsigned char*>(data),
                                    static_cast<const unsigned char*>(data) + amount);
    qToBigEndian(mark, page.data() + at);
    return system->xWrite(file, page.data(), amount, offset);
}

int markingClose(sqlite3_file* file)
{
    const sqlite3_io_methods* system = nullptr;
    {
        Registry& r = registry();
        const std::lock_guard<std::mutex> guard(r.lock);
        system = systemMethodsOf(file);
        r.open.remove(file);
    }
    file->pMethods = system;
    return system->xClose(file);
}

int markingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = systemVfs->xOpen(systemVfs, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !name || !(flags & SQLITE_OPEN_MAIN_DB) || !file->pMethods)
        return rc;
    Registry& r = registry();
    const std::lock_guard<std::mutex> guard(r.lock);
    if (r.marks.isEmpty())
        return rc;
    const quint32 mark = r.marks.value(realPath(name), 0);
    if (mark == 0)
        return rc;
    const sqlite3_io_methods* system = file->pMethods;
    auto known =
        std::find_if(r.methods.begin(), r.methods.end(), [system](const auto& m) { return m.first == system; });
    if (known == r.methods.end()) {
        auto marking = std::make_unique<sqlite3_io_methods>(*system);
        marking->xWrite = markingWrite;
        marking->xClose = markingClose;
        r.methods.emplace_back(system, std::move(marking));
        known = r.methods.end() - 1;
    }
    file->pMethods = known->second.get();
    r.open.insert(file, mark);
    return rc;
}

void registerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        markingVfs = *systemVfs;
        markingVfs.zName = "tarnwick-marked";
        markingVfs.pNext = nullptr;
        markingVfs.xOpen = markingOpen;
        sqlite3_vfs_register(&markingVfs, 0);
    });
}

} // namespace

const char* vfsName()
{
    registerOnce();
    return markingVfs.zName;
}

Marking::Marking(const QByteArray& path, quint32 mark)
    : m_path(realPath(path.constData()))
{
    registerOnce();
    Registry& r = registry();
    const std::lock_guard<std::mutex> guard(r.lock);
    r.marks.insert(m_path, mark);
}

Marking::~Marking()
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> guard(r.lock);
    r.marks.remove(m_path);
}

} // namespace MarkedDatabases
