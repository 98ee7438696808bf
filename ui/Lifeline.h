// Tells the code that called a handler whether the object it called the handler for still exists
// when the handler returns: a handler may delete its own timer or form. The object keeps a Lifeline;
// the caller keeps a Lifeline::Watch on its stack around the call and touches the object after it
// only while Ended() is false. Nothing here allocates or throws.
#ifndef LIFELINE_H
#define LIFELINE_H

namespace ui {

class Lifeline {
public:
    Lifeline() = default;
    Lifeline(const Lifeline &) = delete;
    Lifeline &operator=(const Lifeline &) = delete;
    ~Lifeline()
    {
        for (Watch *watch = watches; watch != nullptr; watch = watch->next)
            watch->ended = true;
    }

    // Watches are nested as the calls are (a handler's nested loop calls the object again), so the
    // newest is always the first to go.
    class Watch {
    public:
        explicit Watch(Lifeline &watched) noexcept : line(&watched), next(watched.watches)
        {
            watched.watches = this;
        }
        ~Watch()
        {
            if (!ended)
                line->watches = next;
        }
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;
        // The watched object has gone since the watch began.
        bool Ended() const noexcept { return ended; }

    private:
        friend class Lifeline;
        Lifeline *line;
        Watch *next;
        bool ended = false;
    };

private:
    Watch *watches = nullptr;
};

}

#endif
