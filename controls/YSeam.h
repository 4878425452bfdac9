#ifndef YSEAM_H
#define YSEAM_H

// The shape of the program's seams (prompter, state dialogs, time source):
// one implementation in use at a time, the class's own until another is
// installed. T derives from YSeam<T>; its own virtual functions are the
// default behaviour, and tests install a subclass that overrides them.
template<class T> class YSeam
{
public:
    // The implementation in use; never null.
    static T *instance() { return s_installed ? s_installed : &standard(); }
    // Not owned; null puts the default back.
    static void setInstance(T *implementation) { s_installed = implementation; }

private:
    static T &standard()
    {
        static T implementation;
        return implementation;
    }

    static inline T *s_installed = nullptr;
};

#endif
