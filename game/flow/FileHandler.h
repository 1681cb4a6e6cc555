#pragma once
// The game's JSON file store in the persistent data folder: the only way to PlayerData.json and
// GunsLevel.json. There is no cache: every reader reads the file when it needs a value, and every writer
// reads the record, changes its field and writes the whole record back (see UpdateJSON).
//
// Writes are handed to the background writer (engine/io FileWriter) and return at once; reads go through
// the same writer, so they see the newest saved content even before it reaches the disk. The writer is
// crash-safe: a crash or a full disk mid-write leaves the old file. Its failures are logged ("Could not
// save ...") by the next save or by Flush, which the program calls when it quits, goes to the background
// and changes scene.
//
// A file whose text was read but does not hold a record (malformed, truncated, wrong types, an integer
// that does not fit), or that is not a regular file or is larger than a few MB, is kept aside as
// NAME.corrupt (older copies as NAME.corrupt.1, ...) with one error line, and the read goes on as if the
// file were missing. A file that could not be read because of the system (too many open files, an
// input/output error) is left where it is with one error line, and is not written over for the rest of
// the run, or until a read of it succeeds: saves of it are refused (false), so the game goes on with
// defaults in memory and the player's progress stays on the disk. Nothing here throws; every failure is
// logged and comes back as "no record" or false. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"
#include "game/flow/JsonHelper.h"

class FileHandler {
public:
    static inline const std::string PlayerDataSaveFileName = "PlayerData.json";
    static inline const std::string GunsLevelingManagerDataFileName = "GunsLevel.json";

    // The persistent data folder, "/", filename.
    static std::string GetPath(std::string_view filename);

    // Whether a file of that name is in the persistent data folder.
    static bool Exists(std::string_view filename);

    // The newest content as UTF-8 (byte-order mark honoured); the empty text when there is no file;
    // nullopt when it is there but cannot be read, with the reason in `error` when given.
    static std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

    // Queues `content` to replace the file through the crash-safe background writer. False (logged) when
    // the file is held because it could not be read this run; nothing is queued then.
    static bool WriteFile(const std::string& path, std::string_view content);

    // Waits until every queued save is on the disk. False when one failed since the last check (each
    // failure logged as "Could not save ...": the file then keeps its previous content).
    static bool Flush();

    // No record when the file is missing, empty, exactly "{}" or unreadable (then set aside). Keys the
    // record lacks are ignored; keys the file lacks keep the constructor defaults.
    template <class T>
    static std::optional<T> ReadFromJSON(std::string_view filename) {
        const std::string path = GetPath(filename);
        const std::optional<std::string> text = ReadStoredText(path);
        if (!text) return std::nullopt;
        T record{};
        if (const engine::JsonResult result = engine::FromJson(*text, record); !result) {
            SetAside(path, result.error);
            return std::nullopt;
        }
        return record;
    }

    // The record as compact JSON, keys in field order.
    template <class T>
    static bool SaveToJSON(const T& toSave, std::string_view filename) {
        return WriteFile(GetPath(filename), engine::ToJson(toSave));
    }

    // A list stored as {"Items":[...]}; an empty list when the file is missing, empty, "{}" or unreadable.
    template <class T>
    static std::vector<T> ReadListFromJSON(std::string_view filename) {
        const std::string path = GetPath(filename);
        const std::optional<std::string> text = ReadStoredText(path);
        if (!text) return {};
        std::string error;
        std::vector<T> items = JsonHelper::FromJson<T>(*text, &error);
        if (!error.empty()) SetAside(path, error);
        return items;
    }

    // Logs the full path, then writes the list as {"Items":[...]}.
    template <class T>
    static bool SaveToJSON(const std::vector<T>& toSave, std::string_view filename) {
        const std::string path = GetPath(filename);
        engine::Debug::Log(path);
        return WriteFile(path, JsonHelper::ToJson(toSave));
    }

    // Read-modify-write of a record that must already exist: reads it, lets `change` set its field and
    // saves it. False, and nothing written, when there is no record to change.
    template <class T, class Change>
    static bool UpdateJSON(std::string_view filename, Change&& change) {
        std::optional<T> record = ReadFromJSON<T>(filename);
        if (!record) return false;
        change(*record);
        return SaveToJSON(*record, filename);
    }

private:
    // The file's text, or nullopt when it holds no record: missing, empty, "{}", unusable (set aside) or
    // unreadable for the moment (held).
    static std::optional<std::string> ReadStoredText(const std::string& path);
    // Moves an unusable file to NAME.corrupt and logs one error line.
    static void SetAside(const std::string& path, std::string_view reason);
    // Logs the failures of background writes so far; false when there were any.
    static bool ReportWriteErrors(const std::vector<std::string>& errors);
};
