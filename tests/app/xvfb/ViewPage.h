// What the view pages of tracker_view_page share: the line that says the
// first picture is shown, and the envelope and sample views' scenarios.
#ifndef QUIBBTEST_TRACKER_VIEWPAGE_H
#define QUIBBTEST_TRACKER_VIEWPAGE_H

class UxDisplayDeviceFB;
class UxScreen;

// "READY <bpp> bpp", and "DONE" for a page that only shows.
void announcePage(const UxDisplayDeviceFB& device, bool done);

// The envelope view where the instrument panel puts it, over six points
// with sustain and loop; SDL's pointer events go through the screen, and
// every button release prints the view's state. Returns when stopped.
void runEnvelopePage(UxDisplayDeviceFB& device, UxScreen& screen);

// The sample view where the sample panel puts it, over a looped 16-bit
// sample in a document; button releases print the view's state, key
// releases a count. Returns when stopped.
void runSamplePage(UxDisplayDeviceFB& device, UxScreen& screen);

#endif
