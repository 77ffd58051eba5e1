// OpenEXR decodes and encodes on a thread pool of its own; its size follows
// the thread count of our worker pool.
#pragma once

// Sets OpenEXR's global thread count to ours (none besides the caller for
// one thread) and returns the count to give its files. Also sets the size
// bounds OpenEXR checks while it reads a header, before our own limits.
int kvExrPrepareThreads();
