import { fireEvent, render } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { describe, expect, it, vi } from 'vitest';
import type { MediaResolver, Message } from '../records';
import { GalleryControls } from './GalleryControls';
import { usePhotoGallery } from './usePhotoGallery';

const photo = (id: number, fileName: string): Message => ({
  id, ts: '2021-01-05T10:00:00', sender: 'Ana', kind: 'media',
  attachment: { fileName, mediaKey: null, kind: 'image', omitted: false },
});
const media: MediaResolver = { has: () => true, url: (name) => `u/${name}` };

/** A stand-in for the chat view's lightbox state with the gallery around it. */
function Harness({ messages, start, onClose }: { messages: Message[]; start: string; onClose: () => void }) {
  const [enlarged, setEnlarged] = useState<string | null>(start);
  const gallery = usePhotoGallery(messages, media, enlarged, setEnlarged);
  if (enlarged === null) return null;
  return (
    <div class="lightbox" onClick={() => { setEnlarged(null); onClose(); }}>
      <img src={enlarged} alt="" />
      <GalleryControls
        position={gallery.position}
        total={gallery.total}
        neighbours={gallery.neighbours}
        locale="en"
        onStep={gallery.step}
      />
    </div>
  );
}

const shown = (c: Element) => ({
  src: c.querySelector('.lightbox > img')!.getAttribute('src'),
  count: c.querySelector('.lightbox-count')!.textContent,
  preload: [...c.querySelectorAll('.lightbox-preload img')].map((img) => img.getAttribute('src')),
});

describe('photo gallery in the lightbox', () => {
  const messages = [photo(1, 'a.jpg'), photo(2, 'b.jpg'), photo(3, 'c.jpg')];

  it('moves with the arrow keys, stops at both ends and preloads only the neighbours', () => {
    const { container } = render(<Harness messages={messages} start="u/b.jpg" onClose={() => {}} />);
    expect(shown(container)).toEqual({ src: 'u/b.jpg', count: '2 / 3', preload: ['u/a.jpg', 'u/c.jpg'] });
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(shown(container)).toEqual({ src: 'u/c.jpg', count: '3 / 3', preload: ['u/b.jpg'] });
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(shown(container).src).toBe('u/c.jpg');
    expect(container.querySelector<HTMLButtonElement>('.lightbox-next')!.disabled).toBe(true);
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    expect(shown(container)).toEqual({ src: 'u/a.jpg', count: '1 / 3', preload: ['u/b.jpg'] });
    expect(container.querySelector<HTMLButtonElement>('.lightbox-prev')!.disabled).toBe(true);
  });

  it('steps with its buttons without closing the lightbox', () => {
    const onClose = vi.fn();
    const { container } = render(<Harness messages={messages} start="u/a.jpg" onClose={onClose} />);
    fireEvent.click(container.querySelector('.lightbox-next')!);
    expect(shown(container).count).toBe('2 / 3');
    fireEvent.click(container.querySelector('.lightbox-prev')!);
    expect(shown(container).count).toBe('1 / 3');
    expect(onClose).not.toHaveBeenCalled();
    expect(container.querySelector('.lightbox-prev')!.getAttribute('aria-label')).toBe('Previous photo');
  });

  it('walks through a photo that appears twice instead of jumping back to its first place', () => {
    const twice = [photo(1, 'a.jpg'), photo(2, 'b.jpg'), photo(3, 'a.jpg'), photo(4, 'c.jpg')];
    const { container } = render(<Harness messages={twice} start="u/b.jpg" onClose={() => {}} />);
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(shown(container).count).toBe('3 / 4');
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(shown(container)).toMatchObject({ src: 'u/c.jpg', count: '4 / 4' });
  });

  it('ignores arrows with a modifier; a click on the dark area still closes', () => {
    const onClose = vi.fn();
    const { container } = render(<Harness messages={messages} start="u/a.jpg" onClose={onClose} />);
    fireEvent.keyDown(window, { key: 'ArrowRight', altKey: true });
    expect(shown(container).count).toBe('1 / 3');
    fireEvent.click(container.querySelector('.lightbox-count')!);
    expect(onClose).toHaveBeenCalledOnce();
    expect(container.querySelector('.lightbox')).toBeNull();
  });
});
