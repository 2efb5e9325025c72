#pragma once

// What the sanitized program needs for its leak check at exit to report only our own leaks: the graphics driver
// kept loaded (see the .cpp), and the default suppressions that name the system libraries we cannot free.
namespace pelk {

// Once the GL context exists. Does nothing in a build without AddressSanitizer.
void keepGraphicsDriverLoaded();

}  // namespace pelk
