function vexa_future_callbacks (op, ids, fun)
  ## The functions vexa_after_each gave, run in this Octave as their futures
  ## end, and the moving on of futures while Octave waits at its prompt.
  ##   vexa_future_callbacks ("add", ids, fun)   FUN for each future of IDS
  ##   vexa_future_callbacks ("run")    those whose future ended: each once,
  ##        with the future's outputs when it finished (one that failed or
  ##        was cancelled is passed over); an error in one is a warning
  ##   vexa_future_callbacks ("watch")  futures move on at the prompt: an
  ##        input event hook, there while a future runs or a callback waits
  ## The hook moves the futures on without waiting and runs what ended; it
  ## takes itself away once nothing is left to move on.
  persistent ready pending hook;
  if (op(1) == "w" && ! isempty (hook))
    return;                               # "watch" at every submit: the hook is there already
  endif
  if (isempty (ready))
    mlock ();
    pending = struct ("id", {}, "fun", {});
    hook = "";
    ready = true;
  endif
  switch (op)
    case "add"
      for id = ids(:)'
        pending(end + 1) = struct ("id", id, "fun", fun);
      endfor
      vexa_future_callbacks ("watch");
      vexa_future_callbacks ("run");
    case "run"
      if (isempty (pending))
        return;
      endif
      states = vexa_futures ("states", [pending.id]);
      due = pending(states >= 2);
      pending = pending(states < 2);      # taken first: a callback may wait on futures itself
      for c = due
        [state, out] = vexa_futures ("result", c.id);
        if (state == 2)
          call_back (c.fun, out);
        endif
      endfor
    case "watch"
      if (isempty (hook))
        hook = add_input_event_hook (@at_prompt);
      endif
    case "idle"
      try
        if (vexa_futures ("live"))
          vexa_futures ("pump", [], 0, "vexa_after_each");
        endif
        vexa_future_callbacks ("run");
      catch e
        warning ("vexa:callbackFailed", "futures at the prompt: %s", e.message);
      end_try_catch
      if (isempty (pending) && ! vexa_futures ("live"))
        remove_input_event_hook (hook);
        hook = "";
      endif
  endswitch
endfunction

function at_prompt ()
  vexa_future_callbacks ("idle");
endfunction

function call_back (fun, out)
  warning ("off", "backtrace", "local");   # the layer's frames say nothing of the callback
  try
    fun (out{:});
  catch e
    warning ("vexa:callbackFailed", "vexa_after_each: a callback failed (the others go on): %s", e.message);
  end_try_catch
endfunction
