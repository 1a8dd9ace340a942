function vexa_example_chart(counts, times, serial_time, file)
  % The examples' chart: time and speed-up against the number of workers, as
  % a PNG, or a line saying why this Octave cannot draw here.
  try
    graphics_toolkit('gnuplot');
    h = figure('visible', 'off');
    subplot(1, 2, 1); plot(counts, times, '-o'); xlabel('workers'); ylabel('seconds'); title('time');
    subplot(1, 2, 2); plot(counts, serial_time ./ times, '-o'); xlabel('workers'); ylabel('speed-up'); title('speed-up');
    print(h, file, '-dpng');
    close(h);
    printf('chart written to %s\n', make_absolute_filename(file));
  catch err
    printf('no chart: this Octave cannot draw here (%s)\n', err.message);
  end
end
