#pragma once
// The write-ahead of a still picture, the step of the picture's road between its preparation
// and its hand-over to the main thread: a picture that will likely be saved (its prepared motion
// test found it changed, or every new picture is saved and it is not the size of the newest
// saved one) is written ahead, under a temporary name in the webcam's folder, by the manager's
// picture writer (picture_writer.h), off the main thread. The main thread's step then only gives the file its name, or drops it (removed) when
// its own decision differs (new_picture.h): a wrong guess costs time, not correctness.
//
// Worker threads: the webcam is read only through its thread-safe copies and its published
// pictures.

#include <string>

namespace engine {

class twebcam;
struct PreparedPicture;

// The folder (ending in '/') the picture is to be written ahead into when it will likely be
// saved; empty when it will not, or the webcam has no folder. The fetch threads decide here and
// leave the write to the manager's picture writer.
std::string WriteAheadFolder(const twebcam& webcam, const std::string& bytes, const PreparedPicture& prepared);

}  // namespace engine
