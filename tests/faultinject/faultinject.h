#ifndef FOLIVO_FAULTINJECT_H
#define FOLIVO_FAULTINJECT_H

/*
 * A fault injector for the file writes of both programs: the calls a save
 * makes (mkstemp, write, fsync, fdatasync, close, rename) are
 * interposed, and an armed rule makes the nth of them that touches a path
 * below a given folder fail with an error number, or kills the process
 * before the call does anything. Calls on other paths, and every call
 * while nothing is armed, go straight to the C library.
 *
 * Two ways in:
 *  - Linked into a test program (the usual way, and the one that works under
 *    AddressSanitizer): the program's calls resolve here before the C
 *    library, and the test arms rules through the functions below.
 *  - Preloaded into any program (LD_PRELOAD=libfolivo_faultinject.so), armed
 *    from the environment when the library loads:
 *      FAULTINJECT_FOLDER  the folder whose paths are affected (required)
 *      FAULTINJECT         rules separated by ",", each
 *                          "function:nth:fault" or "function:nth:fault:every",
 *                          fault being an error name (ENOSPC, EIO, EROFS,
 *                          EACCES, EDQUOT, EISDIR, EPERM) or KILL
 *      FAULTINJECT_LOG     a file each injected fault is appended to
 *    e.g. FAULTINJECT=write:1:ENOSPC:every FAULTINJECT_FOLDER=/media/usb.
 *    A sanitizer build wants its own runtime loaded first; preload there
 *    with ASAN_OPTIONS=verify_asan_link_order=0, or link the library.
 *
 * Paths are compared as absolute paths: a call touches the folder when its
 * path (for a file descriptor, the path the descriptor was opened at) is the
 * folder itself or lies below it. Rules count their own calls. Not meant for
 * programs that write from several threads at once.
 */

#ifdef __cplusplus
extern "C" {
#endif

/* A fault that is not an error number: the process kills itself with
   SIGKILL in place of the call, as a power cut or the OOM killer would. */
#define FAULTINJECT_KILL (-1)
/* A write that stores only the first half of its bytes and says so, as a
   file system does when it fills up during the call; with every, each later
   write finds the disk full (ENOSPC). */
#define FAULTINJECT_SHORT (-2)

/* Adds a rule: the nth call (counting from 1) of function on a path below
   folder gets fault instead of running; with every non-zero, so does each
   later call (a disk that stays full). function is one of "mkstemp" (also
   mkostemp), "write", "fsync" (also fdatasync), "close" (of a descriptor
   open for writing), "rename" (either path). FAULTINJECT_SHORT is for
   "write" only. Up to 8 rules; returns 0, or -1 when the rule is not
   understood. */
int faultinject_arm(const char* function, int nth, int fault, int every, const char* folder);

/* Removes every rule and sets the counts to zero. */
void faultinject_disarm(void);

/* Faults injected since the last disarm, by all rules. */
int faultinject_injected(void);

/* Calls of the rule's function on its folder seen since the last disarm;
   rule is the order of arming, from 0. */
int faultinject_calls(int rule);

/* Names what is under test in the log (FAULTINJECT_LOG or
   faultinject_log_to), e.g. "book Save"; copied. */
void faultinject_label(const char* label);
void faultinject_log_to(const char* file);

#ifdef __cplusplus
}
#endif

#endif
