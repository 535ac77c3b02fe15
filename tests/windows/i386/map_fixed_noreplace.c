/* Preloaded into each 32-bit program that qemu-i386 runs for the tests.
 *
 * qemu-user 7.2 takes MAP_FIXED_NOREPLACE as a mere hint: asked for a range
 * that is taken, it maps another and returns it, where Linux fails with
 * EEXIST. 32-bit Wine, told that its reservation landed elsewhere, then
 * walks the whole 4 GiB in 64 KiB steps and fails to start. Here such a
 * request is made as a hint, and a result elsewhere is unmapped and
 * reported as Linux reports it.
 *
 * The library leaves LD_PRELOAD at once, so that 64-bit programs started
 * from an emulated one do not try to load it; qemu puts it back for each
 * emulated program (QEMU_SET_ENV). Freestanding, so that the host's
 * gcc -m32 builds it with no i386 headers or libraries installed:
 *   gcc -m32 -shared -fPIC -nostdlib -O2 -o map_fixed_noreplace.so map_fixed_noreplace.c */

typedef unsigned int size_t;
typedef long long off64_t;

#define MAP_FIXED_NOREPLACE 0x100000
#define MAP_FAILED ((void*)-1)
#define EEXIST 17
#define RTLD_NEXT ((void*)-1)

extern void* dlsym(void* handle, const char* name);
extern int* __errno_location(void);
extern int unsetenv(const char* name);
extern int munmap(void* addr, size_t length);

typedef void* (*Map64)(void*, size_t, int, int, int, off64_t);
typedef void* (*Map)(void*, size_t, int, int, int, long);

__attribute__((constructor)) static void leave_the_environment(void) { unsetenv("LD_PRELOAD"); }

static void* landed_or_refused(void* wanted, void* got, size_t length) {
  if (got == MAP_FAILED || got == wanted) return got;
  munmap(got, length);
  *__errno_location() = EEXIST;
  return MAP_FAILED;
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  static Map64 next;
  if (!next) next = (Map64)dlsym(RTLD_NEXT, "mmap64");
  if (!(flags & MAP_FIXED_NOREPLACE)) return next(addr, length, prot, flags, fd, offset);
  return landed_or_refused(addr, next(addr, length, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset), length);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, long offset) {
  static Map next;
  if (!next) next = (Map)dlsym(RTLD_NEXT, "mmap");
  if (!(flags & MAP_FIXED_NOREPLACE)) return next(addr, length, prot, flags, fd, offset);
  return landed_or_refused(addr, next(addr, length, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset), length);
}
