// A carried theme's scene, drawn behind the messages in a frame that can run and fetch nothing.
import { useMemo } from 'preact/hooks';
import type { ThemeDescriptor } from '../records';
import { sceneDocument } from './sceneDocument';

interface Props {
  theme: ThemeDescriptor;
  paletteId: string | undefined;
}

export function SceneFrame({ theme, paletteId }: Props) {
  const html = useMemo(() => sceneDocument(theme, paletteId), [theme, paletteId]);
  if (html === undefined) return null;
  // The frame's colour scheme is what the scene's prefers-color-scheme answers, so a scene
  // follows the palette's appearance rather than the system's.
  const appearance = theme.palettes.find((p) => p.id === paletteId)?.appearance === 'dark' ? 'dark' : 'light';
  // A new key per theme and palette makes a fresh frame, so a palette change recolours the scene.
  return (
    <iframe
      key={`${theme.id}\u0000${paletteId ?? ''}`}
      class="theme-scene"
      srcdoc={html}
      style={{ colorScheme: appearance }}
      sandbox=""
      referrerpolicy="no-referrer"
      aria-hidden="true"
      tabIndex={-1}
    />
  );
}
