function y = spmd_stuck(how)
  % A rank of a block that never finishes: the last rank computes for ten
  % minutes ('compute', or 'compute FILE': once it has made that file),
  % stops its own worker with SIGSTOP ('stop'), or kills the daemon with
  % SIGKILL and returns ('kill PID'); the others wait for it in a barrier.
  if vexa_rank() == vexa_size()
    if strncmp(how, 'compute ', 8)
      fclose(fopen(how(9:end), 'w'));
    elseif strcmp(how, 'stop')
      system(sprintf('kill -STOP %d', getpid()));
    elseif strncmp(how, 'kill ', 5)
      pause(0.5);
      system(['kill -KILL ' how(6:end)]);
      y = 0;
      return;
    end
    pause(600);
  end
  vexa_barrier();
  y = vexa_rank();
end
