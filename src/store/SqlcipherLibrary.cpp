// The SQLCipher calls of the store, defined here under the library's own names and
// handed on to libsqlcipher, which is opened when the first database is: the loader
// then does not map it and libcrypto (some 20 000 relocations) before the first
// window, and no database is touched before the home page is painted. The program
// is not linked with libsqlcipher, so these are the only definitions it sees; without
// the library every open fails with a message.
#include "core/RuntimeLibrary.h"

#include <sqlite3.h>

namespace {

// Handed out by sqlite3_errmsg when the library is missing. It is a constant that lives as long as
// the program, so callers may keep the pointer and must not free it.
const char* const kMissing = "SQLCipher library (libsqlcipher.so.0) not found";

const RuntimeLibrary& library() {
    static const RuntimeLibrary so("libsqlcipher.so.0"); // opened once, thread-safely
    return so;
}

// The library's own function of that name (null without the library), looked up once.
template <class Fn> Fn real(Fn, const char* name) {
    // The unnamed argument only supplies the type: passing &sqlite3_step makes Fn exactly that
    // function's pointer type, so a forwarding call cannot disagree with the declaration in
    // sqlite3.h. What gets looked up is the name string, so it has to match the function it stands
    // in. fn starts as null, and the callers test for that.
    Fn fn = nullptr;
    library().resolve(fn, name);
    return fn;
}

} // namespace

extern "C" {

// The forwarding functions share this form: a function-local static holds the looked-up pointer,
// so the lookup happens on the first call only and later calls cost one test. When the pointer is
// null, a fixed fallback is returned; for binding it is SQLITE_MISUSE, which no caller can take
// for success because SQLITE_OK is 0.
int sqlite3_bind_blob64(sqlite3_stmt* s, int i, const void* v, sqlite3_uint64 n, void (*d)(void*)) {
    static const auto fn = real(&sqlite3_bind_blob64, "sqlite3_bind_blob64");
    return fn ? fn(s, i, v, n, d) : SQLITE_MISUSE;
}

int sqlite3_bind_double(sqlite3_stmt* s, int i, double v) {
    static const auto fn = real(&sqlite3_bind_double, "sqlite3_bind_double");
    return fn ? fn(s, i, v) : SQLITE_MISUSE;
}

int sqlite3_bind_int(sqlite3_stmt* s, int i, int v) {
    static const auto fn = real(&sqlite3_bind_int, "sqlite3_bind_int");
    return fn ? fn(s, i, v) : SQLITE_MISUSE;
}

int sqlite3_bind_int64(sqlite3_stmt* s, int i, sqlite3_int64 v) {
    static const auto fn = real(&sqlite3_bind_int64, "sqlite3_bind_int64");
    return fn ? fn(s, i, v) : SQLITE_MISUSE;
}

int sqlite3_bind_null(sqlite3_stmt* s, int i) {
    static const auto fn = real(&sqlite3_bind_null, "sqlite3_bind_null");
    return fn ? fn(s, i) : SQLITE_MISUSE;
}

int sqlite3_bind_parameter_count(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_bind_parameter_count, "sqlite3_bind_parameter_count");
    // Zero parameters, so a loop over them ends before it starts.
    return fn ? fn(s) : 0;
}

int sqlite3_bind_text(sqlite3_stmt* s, int i, const char* v, int n, void (*d)(void*)) {
    static const auto fn = real(&sqlite3_bind_text, "sqlite3_bind_text");
    return fn ? fn(s, i, v, n, d) : SQLITE_MISUSE;
}

const char* sqlite3_bind_parameter_name(sqlite3_stmt* s, int i) {
    static const auto fn = real(&sqlite3_bind_parameter_name, "sqlite3_bind_parameter_name");
    return fn ? fn(s, i) : nullptr;
}

int sqlite3_bind_text64(sqlite3_stmt* s, int i, const char* v, sqlite3_uint64 n, void (*d)(void*),
                        unsigned char e) {
    static const auto fn = real(&sqlite3_bind_text64, "sqlite3_bind_text64");
    return fn ? fn(s, i, v, n, d, e) : SQLITE_MISUSE;
}

int sqlite3_busy_timeout(sqlite3* db, int ms) {
    static const auto fn = real(&sqlite3_busy_timeout, "sqlite3_busy_timeout");
    return fn ? fn(db, ms) : SQLITE_MISUSE;
}

int sqlite3_changes(sqlite3* db) {
    static const auto fn = real(&sqlite3_changes, "sqlite3_changes");
    return fn ? fn(db) : 0;
}

int sqlite3_clear_bindings(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_clear_bindings, "sqlite3_clear_bindings");
    return fn ? fn(s) : SQLITE_MISUSE;
}

int sqlite3_close(sqlite3* db) {
    static const auto fn = real(&sqlite3_close, "sqlite3_close");
    // Closing succeeds without the library: sqlite3_open_v2 below hands out only a null handle
    // then, so there is nothing to close.
    return fn ? fn(db) : SQLITE_OK;
}

int sqlite3_close_v2(sqlite3* db) {
    static const auto fn = real(&sqlite3_close_v2, "sqlite3_close_v2");
    return fn ? fn(db) : SQLITE_OK;
}

const void* sqlite3_column_blob(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_blob, "sqlite3_column_blob");
    // A null pointer here goes together with the length 0 from sqlite3_column_bytes, so a caller
    // reading both sees an empty value.
    return fn ? fn(s, c) : nullptr;
}

int sqlite3_column_bytes(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_bytes, "sqlite3_column_bytes");
    return fn ? fn(s, c) : 0;
}

int sqlite3_column_count(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_column_count, "sqlite3_column_count");
    return fn ? fn(s) : 0;
}

double sqlite3_column_double(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_double, "sqlite3_column_double");
    return fn ? fn(s, c) : 0;
}

int sqlite3_column_int(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_int, "sqlite3_column_int");
    return fn ? fn(s, c) : 0;
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_int64, "sqlite3_column_int64");
    return fn ? fn(s, c) : 0;
}

const char* sqlite3_column_name(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_name, "sqlite3_column_name");
    return fn ? fn(s, c) : nullptr;
}

const unsigned char* sqlite3_column_text(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_text, "sqlite3_column_text");
    return fn ? fn(s, c) : nullptr;
}

int sqlite3_column_type(sqlite3_stmt* s, int c) {
    static const auto fn = real(&sqlite3_column_type, "sqlite3_column_type");
    // SQLITE_NULL agrees with the null pointers and zeros that the other column functions give
    // without the library.
    return fn ? fn(s, c) : SQLITE_NULL;
}

sqlite3* sqlite3_db_handle(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_db_handle, "sqlite3_db_handle");
    return fn ? fn(s) : nullptr;
}

int sqlite3_errcode(sqlite3* db) {
    static const auto fn = real(&sqlite3_errcode, "sqlite3_errcode");
    // The same code that sqlite3_open_v2 returns without the library, so asking for the error
    // after a failed open gives a matching answer.
    return fn ? fn(db) : SQLITE_CANTOPEN;
}

const char* sqlite3_errmsg(sqlite3* db) {
    static const auto fn = real(&sqlite3_errmsg, "sqlite3_errmsg");
    // This is the way the missing library gets its readable message: the handle is null after the
    // failed open, and it is not looked at here.
    return fn ? fn(db) : kMissing;
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*cb)(void*, int, char**, char**), void* arg, char** err) {
    static const auto fn = real(&sqlite3_exec, "sqlite3_exec");
    return fn ? fn(db, sql, cb, arg, err) : SQLITE_MISUSE;
}

int sqlite3_finalize(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_finalize, "sqlite3_finalize");
    // Reports success because sqlite3_prepare_v2 gives only null statements without the library,
    // and finalizing a null statement is a harmless no-op in SQLite too.
    return fn ? fn(s) : SQLITE_OK;
}

void sqlite3_free(void* p) {
    static const auto fn = real(&sqlite3_free, "sqlite3_free");
    // Memory for this call comes from the library's own allocator, so without the library there is
    // none to release.
    if (fn)
        fn(p);
}

sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* db) {
    static const auto fn = real(&sqlite3_last_insert_rowid, "sqlite3_last_insert_rowid");
    return fn ? fn(db) : 0;
}

int sqlite3_open_v2(const char* file, sqlite3** db, int flags, const char* vfs) {
    static const auto fn = real(&sqlite3_open_v2, "sqlite3_open_v2");
    // The comma expression first sets the caller's handle to null and then yields the error code.
    // Callers may thus pass the handle on to sqlite3_close or sqlite3_errmsg after the failure
    // without reading an unset pointer.
    return fn ? fn(file, db, flags, vfs) : (*db = nullptr, SQLITE_CANTOPEN);
}

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int n, sqlite3_stmt** s, const char** tail) {
    static const auto fn = real(&sqlite3_prepare_v2, "sqlite3_prepare_v2");
    // As with opening, the output is set to null before the error is returned, so a caller that
    // finalizes after a failed prepare passes null.
    return fn ? fn(db, sql, n, s, tail) : (*s = nullptr, SQLITE_MISUSE);
}

int sqlite3_reset(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_reset, "sqlite3_reset");
    return fn ? fn(s) : SQLITE_MISUSE;
}

int sqlite3_step(sqlite3_stmt* s) {
    static const auto fn = real(&sqlite3_step, "sqlite3_step");
    // SQLITE_MISUSE is neither SQLITE_ROW nor SQLITE_DONE, so a loop that runs while rows arrive
    // stops at once and the result does not pass for a finished statement.
    return fn ? fn(s) : SQLITE_MISUSE;
}

} // extern "C"
