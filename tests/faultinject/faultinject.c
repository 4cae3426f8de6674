/* The fault injector described in faultinject.h. */

#define _GNU_SOURCE
#include "faultinject.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The values index kFunctionNames, so both lists must keep the same order. */
enum Function { kMkstemp, kWrite, kFsync, kClose, kRename, kFunctionCount };
static const char* const kFunctionNames[kFunctionCount] = {"mkstemp", "write", "fsync", "close", "rename"};

/* One armed fault. folder is absolute, and calls counts the matching calls since the rule was
   armed. */
struct Rule {
    enum Function function;
    int nth;
    int fault;
    int every;
    char folder[PATH_MAX];
    int calls;
};

#define kMaxRules 8
/* Only the first ruleCount entries are valid. This table, the counters, the label and the log file
   name are all guarded by lock. */
static struct Rule rules[kMaxRules];
static int ruleCount;
static int injected;
static char label[256];
static char logFile[PATH_MAX];
/* Initialised statically, so it works before any constructor has run. It is not recursive: code
   that holds it must not call the interposed write or close, which take it again through Armed(). */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* The C library's own functions, found on first use: a call can come
   before any constructor has run. */
static void* Real(const char* name) {
    /* RTLD_NEXT searches the libraries after this one; a plain lookup could find the interposed
       function itself and recurse without end. */
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) abort();
    return found;
}
/* Declares a static pointer in the calling function, so each function that uses it looks the name
   up once. */
#define REAL(name)                        \
    static __typeof__(name)* real_##name; \
    if (!real_##name) real_##name = (__typeof__(name)*)Real(#name)

/* ------------------------------------------------------------------ */
/* Paths */

static void Absolute(const char* path, char* out) {
    /* Joins text only: "a.tmp" in /tmp/t becomes /tmp/t/a.tmp, while ".." and symbolic links stay
       as written. Without a working directory the path is kept relative and matches no rule. */
    if (path[0] == '/' || !getcwd(out, PATH_MAX)) {
        snprintf(out, PATH_MAX, "%s", path);
        return;
    }
    size_t used = strlen(out);
    snprintf(out + used, PATH_MAX - used, "/%s", path);
}

/* Asks /proc for the path of an open file. The kernel answers with symbolic links resolved, so a
   rule's folder must be given in resolved form to match descriptors. */
static int FdPath(int fd, char* out) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, out, PATH_MAX - 1);
    /* A descriptor that is not open gets no fault, and the real call then reports the error.
       readlink does not terminate its result, hence the byte kept free above. */
    if (n < 0) return 0;
    out[n] = '\0';
    return 1;
}

static int Below(const char* path, const char* folder) {
    size_t n = strlen(folder);
    while (n > 1 && folder[n - 1] == '/') --n;
    /* The character after the prefix must end the path or start a new component: /tmp/a matches
       /tmp/a and /tmp/a/x but not /tmp/ab. */
    return strncmp(path, folder, n) == 0 && (path[n] == '\0' || path[n] == '/');
}

/* ------------------------------------------------------------------ */
/* Rules */

static const char* FaultName(int fault) {
    /* Shared by all calls and overwritten by the next unnamed number. That holds because Log, the
       only caller, runs with lock held. */
    static char number[16];
    switch (fault) {
        case FAULTINJECT_KILL:
            return "KILL";
        case FAULTINJECT_SHORT:
            return "SHORT";
        case ENOSPC:
            return "ENOSPC";
        case EIO:
            return "EIO";
        case EROFS:
            return "EROFS";
        case EACCES:
            return "EACCES";
        case EDQUOT:
            return "EDQUOT";
        case EISDIR:
            return "EISDIR";
        case EPERM:
            return "EPERM";
        default:
            snprintf(number, sizeof number, "%d", fault);
            return number;
    }
}

/* Appends one line of four tab-separated columns; an empty label becomes "-" so that the columns
   stay in place. The caller holds lock. */
static void Log(const struct Rule* rule, int fault, const char* path) {
    if (!logFile[0]) return;
    /* The real functions are needed here: the interposed ones would wait for the lock this thread
       already holds. */
    REAL(open);
    REAL(write);
    REAL(close);
    char line[PATH_MAX + 512];
    int n = snprintf(line, sizeof line, "%s\t%s\t%s\t%s\n", label[0] ? label : "-", kFunctionNames[rule->function],
                     FaultName(fault), path);
    /* Opened and closed for each line, so nothing is buffered when a kill follows. O_APPEND lets a
       forked child and its parent add to the same file. If it cannot be opened, the fault still
       happens. */
    int fd = real_open(logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    /* snprintf returns the length the full text would have had, which can exceed the buffer. */
    if (n > (int)sizeof line - 1) n = (int)sizeof line - 1;
    (void)real_write(fd, line, (size_t)n);
    real_close(fd);
}

/* The fault for a call of function on these paths (second may be null), or
   0 for none. A kill happens here. */
static int FaultFor(enum Function function, const char* first, const char* second) {
    int fault = 0;
    pthread_mutex_lock(&lock);
    /* The search stops at the first rule that fires, and later rules do not count that call. With
       write:1 and write:2 armed on one folder, call 1 fires the first rule unseen by the second,
       which counts calls 2 and 3 and so fires at call 3. */
    for (int i = 0; i < ruleCount && !fault; ++i) {
        struct Rule* rule = &rules[i];
        if (rule->function != function) continue;
        /* A rename with both paths below the folder counts once, and the log names the first. */
        const char* hit = Below(first, rule->folder) ? first : second && Below(second, rule->folder) ? second : NULL;
        if (!hit) continue;
        ++rule->calls;
        /* With nth 2, call 2 fires; with every set, so do calls 3, 4 and on. */
        if (rule->calls == rule->nth || (rule->every && rule->calls > rule->nth)) {
            /* After a write that filled the disk, the next finds it full. */
            fault = rule->fault == FAULTINJECT_SHORT && rule->calls > rule->nth ? ENOSPC : rule->fault;
            ++injected;
            Log(rule, fault, hit);
        }
    }
    pthread_mutex_unlock(&lock);
    /* Comes after the log line is written, and before the wrapper has made the real call. SIGKILL
       cannot be caught, so no cleanup runs. */
    if (fault == FAULTINJECT_KILL) kill(getpid(), SIGKILL);
    return fault;
}

/* Spares calls the path lookup while nothing is armed. The rules may change after the lock is
   released, so FaultFor reads ruleCount again under it. */
static int Armed(void) {
    pthread_mutex_lock(&lock);
    int armed = ruleCount > 0;
    pthread_mutex_unlock(&lock);
    return armed;
}

static int FdFault(enum Function function, int fd) {
    char path[PATH_MAX];
    if (!Armed() || !FdPath(fd, path)) return 0;
    return FaultFor(function, path, NULL);
}

static int PathFault(enum Function function, const char* first, const char* second) {
    if (!Armed()) return 0;
    char a[PATH_MAX], b[PATH_MAX];
    Absolute(first, a);
    /* b is filled only when there is a second path, and is passed on only then. */
    if (second) Absolute(second, b);
    return FaultFor(function, a, second ? b : NULL);
}

static int Fail(int fault) {
    errno = fault;
    return -1;
}

int faultinject_arm(const char* function, int nth, int fault, int every, const char* folder) {
    int which = -1;
    for (int f = 0; f < kFunctionCount; ++f)
        if (strcmp(function, kFunctionNames[f]) == 0) which = f;
    /* 0 is refused because FaultFor uses it for no fault. This also turns away names that
       FaultByName does not know. */
    if (which < 0 || nth < 1 || !folder || folder[0] != '/' || fault == 0) return -1;
    /* Only write() knows how to carry out a half write; elsewhere the value would end up in errno. */
    if (fault == FAULTINJECT_SHORT && which != kWrite) return -1;
    pthread_mutex_lock(&lock);
    int added = ruleCount < kMaxRules;
    if (added) {
        struct Rule* rule = &rules[ruleCount++];
        rule->function = (enum Function)which;
        rule->nth = nth;
        rule->fault = fault;
        rule->every = every;
        rule->calls = 0;
        snprintf(rule->folder, sizeof rule->folder, "%s", folder);
    }
    pthread_mutex_unlock(&lock);
    /* A full table gives the same -1 as a rule that is not understood. */
    return added ? 0 : -1;
}

void faultinject_disarm(void) {
    pthread_mutex_lock(&lock);
    /* The old entries stay in the array but are out of reach; arming overwrites them and restarts
       their calls. The label and log file are kept. */
    ruleCount = 0;
    injected = 0;
    pthread_mutex_unlock(&lock);
}

int faultinject_injected(void) {
    pthread_mutex_lock(&lock);
    int n = injected;
    pthread_mutex_unlock(&lock);
    return n;
}

int faultinject_calls(int rule) {
    pthread_mutex_lock(&lock);
    /* An index outside the armed rules gives 0, not an error. */
    int n = rule >= 0 && rule < ruleCount ? rules[rule].calls : 0;
    pthread_mutex_unlock(&lock);
    return n;
}

void faultinject_label(const char* text) {
    pthread_mutex_lock(&lock);
    /* Null clears the label; text beyond 255 bytes is cut. */
    snprintf(label, sizeof label, "%s", text ? text : "");
    pthread_mutex_unlock(&lock);
}

void faultinject_log_to(const char* file) {
    pthread_mutex_lock(&lock);
    /* An empty name turns logging off. */
    snprintf(logFile, sizeof logFile, "%s", file ? file : "");
    pthread_mutex_unlock(&lock);
}

/* ------------------------------------------------------------------ */
/* Arming from the environment, for a preloaded library */

static int FaultByName(const char* name) {
    static const struct {
        const char* name;
        int fault;
    } kNames[] = {
        {"KILL", FAULTINJECT_KILL}, {"SHORT", FAULTINJECT_SHORT}, {"ENOSPC", ENOSPC}, {"EIO", EIO},    {"EROFS", EROFS},
        {"EACCES", EACCES},         {"EDQUOT", EDQUOT},           {"EISDIR", EISDIR}, {"EPERM", EPERM}};
    for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
        if (strcmp(name, kNames[i].name) == 0) return kNames[i].fault;
    /* Not a fault value, so faultinject_arm refuses the rule. */
    return 0;
}

__attribute__((constructor)) static void ArmFromEnvironment(void) {
    const char* folder = getenv("FAULTINJECT_FOLDER");
    const char* faults = getenv("FAULTINJECT");
    const char* log = getenv("FAULTINJECT_LOG");
    /* Set before the check for rules, so that a test arming its faults in code can still be logged
       through FAULTINJECT_LOG alone. */
    if (log) faultinject_log_to(log);
    if (!folder || !faults) return;
    char copy[1024];
    /* strtok_r writes into its text, and the environment must stay unchanged. */
    snprintf(copy, sizeof copy, "%s", faults);
    char* outer = NULL;
    /* Two levels of splitting need two saved positions: "write:1:EIO,close:1:EIO" is cut at the
       comma through outer, then each item at its colons through inner. */
    for (char* item = strtok_r(copy, ",", &outer); item; item = strtok_r(NULL, ",", &outer)) {
        char* inner = NULL;
        const char* function = strtok_r(item, ":", &inner);
        const char* nth = strtok_r(NULL, ":", &inner);
        const char* fault = strtok_r(NULL, ":", &inner);
        const char* every = strtok_r(NULL, ":", &inner);
        /* atoi gives 0 for text that is no number, which faultinject_arm refuses. A bad item is
           reported and skipped; the others are still armed. */
        if (!function || !nth || !fault ||
            faultinject_arm(function, atoi(nth), FaultByName(fault), every && strcmp(every, "every") == 0, folder) !=
                0) {
            static const char kBad[] = "faultinject: rule not understood\n";
            (void)!write(STDERR_FILENO, kBad, sizeof kBad - 1);
        }
    }
}

/* ------------------------------------------------------------------ */
/* The interposed calls */

int mkostemp(char* pattern, int flags) {
    REAL(mkostemp);
    /* The pattern still holds its X characters here, which does not matter since only the folder
       is compared. The other three variants come through this function, so all four share one
       count. */
    int fault = PathFault(kMkstemp, pattern, NULL);
    return fault ? Fail(fault) : real_mkostemp(pattern, flags);
}
int mkostemp64(char* pattern, int flags) { return mkostemp(pattern, flags); }
int mkstemp(char* pattern) { return mkostemp(pattern, 0); }
int mkstemp64(char* pattern) { return mkostemp(pattern, 0); }

ssize_t write(int fd, const void* bytes, size_t count) {
    REAL(write);
    int fault = FdFault(kWrite, fd);
    if (fault == FAULTINJECT_SHORT) {
        /* Half of 4096 bytes is 2048, stored and reported. Half of one byte is nothing, and a
           result of 0 could keep a caller retrying for ever, so the disk counts as full at once. */
        if (count / 2 == 0) return Fail(ENOSPC);
        return real_write(fd, bytes, count / 2);
    }
    return fault ? Fail(fault) : real_write(fd, bytes, count);
}

int fsync(int fd) {
    REAL(fsync);
    int fault = FdFault(kFsync, fd);
    return fault ? Fail(fault) : real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    /* Shares its count with fsync: fdatasync on a file and then fsync on its folder are calls 1
       and 2. */
    int fault = FdFault(kFsync, fd);
    return fault ? Fail(fault) : real_fdatasync(fd);
}

/* Only a descriptor open for writing has anything to lose at its close.
   Linux releases the descriptor even when close reports an error. */
int close(int fd) {
    REAL(close);
    /* -1 when nothing is armed or the descriptor is not open; both skip the fault. */
    const int mode = Armed() ? fcntl(fd, F_GETFL) : -1;
    /* Must come before the real close, while /proc can still name the file. A folder opened
       read-only for its sync is not counted. */
    int fault = mode >= 0 && (mode & O_ACCMODE) != O_RDONLY ? FdFault(kClose, fd) : 0;
    /* Closed even when a fault is to be reported, so an injected error leaks no descriptor. */
    int closed = real_close(fd);
    return fault ? Fail(fault) : closed;
}

int rename(const char* from, const char* to) {
    REAL(rename);
    /* On a fault the real rename is not made, and both names stay as they were. */
    int fault = PathFault(kRename, from, to);
    return fault ? Fail(fault) : real_rename(from, to);
}
